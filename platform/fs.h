#pragma once
// The file system as the rest of Shelvix sees it. Paths are native paths in
// UTF-8 ("/" on POSIX, "\" on Windows).

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shelvix::platform {

// The native path separator, and every character that separates a path's
// names: on Windows "/" too.
#ifdef _WIN32
inline constexpr char kSeparator = '\\';
inline constexpr std::string_view kSeparators = "\\/";
#else
inline constexpr char kSeparator = '/';
inline constexpr std::string_view kSeparators = "/";
#endif

struct DirEntry {
  std::string name;
  bool isDirectory = false;  // after following a symbolic link
};

// Identifies a directory on its device, so that a walk can tell when a link
// leads back into a folder it is already inside.
struct DirIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const DirIdentity&) const = default;
};

struct DirListing {
  DirIdentity identity;
  // Every entry but "." and "..", hidden ones included, in the order the
  // file system yields them.
  std::vector<DirEntry> entries;
};

// Reads a whole directory; nullopt when it cannot be read.
std::optional<DirListing> ReadDirectory(const std::string& path);

// Why a directory could not be listed.
struct ListFailure {
  int code = 0;  // the platform's error code
  // The system refuses this one folder, and will again: the user may not
  // read it (a drive root's "System Volume Information", a folder of mode
  // 000), or its path is one the system cannot open (too long, or under Wine
  // a name holding "|", which Windows forbids). Otherwise the failure lies
  // with the disk or the share: an I/O error, a vanished mount, a broken
  // connection, a folder that is gone.
  bool refused = false;
};

// Lists a directory in the order the file system yields it, keeping nothing:
// `visit` is given each entry but "." and "..", hidden ones included, with
// its name (valid only during the call) and whether it is a directory after
// following a symbolic link. For walks that need most names only counted.
// Returns the directory's identity, or nullopt when it cannot be read, and
// then, when `failure` is given, why; a directory that fails midway cannot
// be read either, and what `visit` was given by then must be dropped.
//
// `sizes`, when given, asks the same listing for the sizes of the entries
// that are no directory and whose name `wanted` accepts (links followed),
// each given to `visit` just before the entry itself. On Windows the listing
// holds them; on POSIX each costs a status call on the folder already open:
// on a local file system made by the thread that lists it, one after
// another, since the kernel answers it at processor speed; on FUSE mounts
// and shares, where each waits for a daemon or a server, made side by side
// by threads the process shares, the entries still visited in the listing's
// order. An entry gone meanwhile has no size.
using EntryVisitor = std::function<void(std::string_view name, bool isDirectory)>;
struct SizeRequest {
  std::function<bool(std::string_view name)> wanted;
  std::function<void(std::string_view name, std::uint64_t size)> visit;
};
std::optional<DirIdentity> ListDirectory(const std::string& path, const EntryVisitor& visit,
                                         ListFailure* failure = nullptr,
                                         const SizeRequest* sizes = nullptr);

// Whether a folder's listing already comes in the order of NTFS, the reader's
// file system: on Windows, where NTFS keeps its names sorted; not on POSIX,
// where file systems list names in no useful order.
bool ListsInNtfsOrder();

// The identity of a directory, then of the folder above it, and so on up to
// the root, every link followed, so that two spellings of one folder, or a
// link into a folder, are told apart from their spelling: a directory lies
// inside another exactly when that one's identity follows its own. Empty
// when the directory cannot be opened.
std::vector<DirIdentity> DirectoryLineage(const std::string& path);

// Whether `path` lies on a file system the machine's own kernel keeps: on
// Linux ext2-4, XFS, btrfs, F2FS, FAT, exFAT, ntfs3 and tmpfs, on Windows a
// fixed or RAM disk. Their folders come from the cache at processor speed
// and their syncfs(2) reaches the disk. False for FUSE mounts, whose daemon
// each request waits for, for network shares, and where unknown.
bool OnLocalFileSystem(const std::string& path);

// Whether one flush of the whole file system that holds `folder` makes
// everything written there durable, so that a save batch writes its files
// there without a flush each: on Linux a local file system of the kernel,
// whose syncfs(2) writes all it holds (FUSE passes no syncfs to its daemon,
// and a share's server it need not reach); never on Windows, where
// flushing a volume needs administrator rights.
bool FileSystemFlushedWhole(const std::string& folder);

// What tells a file's content changed without reading it: its size, when it
// was last written and, on POSIX, which file it is.
struct FileStamp {
  std::uint64_t size = 0;
  std::uint64_t written = 0;  // in the system's own units
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileStamp&) const = default;
};

// None when no file is at `path` or the system cannot tell.
std::optional<FileStamp> StampOf(const std::string& path);

bool DirectoryExists(const std::string& path);
bool FileExists(const std::string& path);

// Creates one directory; false when it cannot be created, and then, when
// `failure` is given, the platform's error code there.
bool MakeDirectory(const std::string& path, int* failure = nullptr);

// Makes the entries of a directory durable, so that a file saved into a
// folder made just before survives a power cut with the folder. Best effort.
void FlushDirectory(const std::string& path);

// Removes one file; false when it cannot be removed.
bool RemoveFile(const std::string& path);

// Whether `path` is a file (not a link or a folder) that nothing has written
// to for `age`.
bool FileUnchangedFor(const std::string& path, std::chrono::seconds age);

// The absolute form of a path, without resolving links.
std::string AbsolutePath(const std::string& path);

#ifndef _WIN32
// The absolute form of an existing path with every link resolved; nullopt
// when it does not exist. For Wine's drive links, which exist on POSIX only.
std::optional<std::string> ResolvedPath(const std::string& path);
#endif

// The directory that holds the running program, ending with a separator.
std::string ProgramDirectory();

// The user's own data folder for the program named `programName`
// ("Shelvix"), never the program's directory where another user could reach
// it, ending with a separator: $XDG_DATA_HOME/<programname>/ on POSIX (in
// lower case, as such folders are named; ~/.local/share when the variable
// is not set), %LOCALAPPDATA%\<programName>\ on Windows. Only computed: a
// query makes no folder, the one who writes there does.
std::string DataDirectory(std::string_view programName);

// Whether the program keeps the files it makes for the user beside itself:
// on Windows a copy unzipped into a folder of the user's, where the user can
// create files, as programs of the reader's own platform do (an installed
// copy in Program Files cannot); never on POSIX, where the program's
// directory is the system's.
bool ProgramKeepsFilesBesideIt();

// The whole content of a file. Throws Error("Cannot open file ...") when it
// does not exist, is a directory or cannot be read.
std::string ReadWholeFile(const std::string& path);

// The first `count` bytes of a file, or all of a shorter one, so that a
// file's kind can be told without reading it whole. Throws as ReadWholeFile.
std::string ReadFileStart(const std::string& path, std::size_t count);

// What a path leads to, after following links; nullopt when nothing is
// there or it cannot be reached. Two paths name the same file or folder,
// however they are spelt, when their identities are equal.
std::optional<DirIdentity> IdentityOf(const std::string& path);

// Whether both paths lead to one existing file or folder.
bool SameFile(const std::string& one, const std::string& other);

}  // namespace shelvix::platform
