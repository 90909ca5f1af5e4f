// The reference for generate's walk: the least work that yields its catalog.
// THREADS threads (the calling one among them) list the folders below ROOT
// with large getdents64 reads, entry types taken from the listing; a folder
// holding names "0*.pdg" in any case is a book and ends the descent, the
// subfolders of any other are put in order. Then one pass in depth-first
// order makes a line per book, "name|Z:\url|pages||0||" in UTF-8 (no code
// page), which is written to OUT as generate writes a catalog: a temporary
// file flushed and renamed over OUT, the folder flushed; when OUT holds those
// bytes already, nothing is written. No stat, no link cycles looked for, no
// book information. Linux only.
//
// The order is upper-cased ASCII, then bytes: the NTFS order generate keeps
// wherever the letters that have a case are ASCII, as in the benchmark's
// trees, without the tables of the rest. Prints the books and the pages.
//
//   shelvix-bench-parallel-walk ROOT THREADS OUT

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

struct Folder {
  std::string path;
  std::string_view name;  // the last part of path
  long long pages = 0;
  bool isRoot = false;                              // never a book, whatever page files it holds
  std::vector<std::unique_ptr<Folder>> subfolders;  // in walk order
};

bool IsPage(std::string_view name) {
  return name.size() >= 5 && name[0] == '0' &&
         strncasecmp(name.data() + name.size() - 4, ".pdg", 4) == 0;
}

unsigned char Upper(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 'a' && u <= 'z' ? static_cast<unsigned char>(u - 'a' + 'A') : u;
}

bool InWalkOrder(const std::unique_ptr<Folder>& a, const std::unique_ptr<Folder>& b) {
  const auto upper = [](char x, char y) { return Upper(x) < Upper(y); };
  const std::string_view x = a->name, y = b->name;
  if (std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), upper)) return true;
  if (std::lexicographical_compare(y.begin(), y.end(), x.begin(), x.end(), upper)) return false;
  return x < y;  // as unsigned bytes
}

// The folders waiting to be listed, the latest first, so that each thread
// stays deep in one part of the tree.
class Queue {
 public:
  explicit Queue(Folder* root) : waiting_{root}, unfinished_(1) {}

  // The next folder to list; null once every folder is listed.
  Folder* Take() {
    std::unique_lock<std::mutex> lock(lock_);
    changed_.wait(lock, [this] { return !waiting_.empty() || unfinished_ == 0; });
    if (waiting_.empty()) return nullptr;
    Folder* folder = waiting_.back();
    waiting_.pop_back();
    return folder;
  }

  // `folder` is listed; its subfolders wait in turn.
  void Done(const Folder& folder) {
    std::lock_guard<std::mutex> guard(lock_);
    for (const std::unique_ptr<Folder>& sub : folder.subfolders) waiting_.push_back(sub.get());
    unfinished_ += folder.subfolders.size();
    --unfinished_;
    changed_.notify_all();
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<Folder*> waiting_;
  std::size_t unfinished_;
};

void List(Folder& folder) {
  constexpr std::size_t kBufferSize = 256 * 1024;
  thread_local const std::unique_ptr<char[]> buffer(new char[kBufferSize]);
  const int fd = ::open(folder.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  for (;;) {
    const long n = ::syscall(SYS_getdents64, fd, buffer.get(), kBufferSize);
    if (n <= 0) break;
    for (long offset = 0; offset < n;) {
      // getdents64 fills the buffer with records laid out as glibc's dirent64.
      const auto* entry = reinterpret_cast<const struct dirent64*>(buffer.get() + offset);
      offset += entry->d_reclen;
      const std::string_view name(entry->d_name);
      if (name == "." || name == "..") continue;
      folder.pages += IsPage(name);
      if (entry->d_type == DT_DIR) {
        auto sub = std::make_unique<Folder>();
        sub->path.reserve(folder.path.size() + 1 + name.size());
        sub->path.append(folder.path).append("/").append(name);
        sub->name = std::string_view(sub->path).substr(folder.path.size() + 1);
        folder.subfolders.push_back(std::move(sub));
      }
    }
  }
  ::close(fd);
  if (folder.pages > 0 && !folder.isRoot) {
    folder.subfolders.clear();
  } else {
    std::sort(folder.subfolders.begin(), folder.subfolders.end(), InWalkOrder);
  }
}

void Work(Queue& queue) {
  while (Folder* folder = queue.Take()) {
    List(*folder);
    queue.Done(*folder);
  }
}

// The lines of the books below `root` in depth-first order, on a stack of
// its own; the root itself is no book.
std::string CatalogOf(const Folder& root, long long& books, long long& pages) {
  std::string lines;
  std::vector<const Folder*> stack;
  for (auto sub = root.subfolders.rbegin(); sub != root.subfolders.rend(); ++sub)
    stack.push_back(sub->get());
  while (!stack.empty()) {
    const Folder& folder = *stack.back();
    stack.pop_back();
    if (folder.pages == 0) {
      for (auto sub = folder.subfolders.rbegin(); sub != folder.subfolders.rend(); ++sub) {
        stack.push_back(sub->get());
      }
      continue;
    }
    ++books;
    pages += folder.pages;
    lines.append(folder.name).append("|Z:");
    for (const char c : folder.path) lines += c == '/' ? '\\' : c;
    lines.append("|").append(std::to_string(folder.pages)).append("||0||\r\n");
  }
  return lines;
}

bool HoldsAlready(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::string old(bytes.size() + 1, '\0');
  std::size_t size = 0;
  for (long n; size < old.size() && (n = ::read(fd, old.data() + size, old.size() - size)) > 0;) {
    size += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return size == bytes.size() && old.compare(0, size, bytes) == 0;
}

bool WriteDurably(const std::string& path, const std::string& bytes) {
  const std::string temporary = path + ".new";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::size_t written = 0;
  for (long n; written < bytes.size() &&
               (n = ::write(fd, bytes.data() + written, bytes.size() - written)) > 0;) {
    written += static_cast<std::size_t>(n);
  }
  const bool flushed = written == bytes.size() && ::fsync(fd) == 0;
  ::close(fd);
  if (!flushed || ::rename(temporary.c_str(), path.c_str()) != 0) return false;
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : path.substr(0, slash);
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return false;
  const bool done = ::fsync(dir) == 0;
  ::close(dir);
  return done;
}

}  // namespace

int main(int argc, char** argv) {
  const int threads = argc == 4 ? std::atoi(argv[2]) : 0;
  if (threads < 1) {
    std::fprintf(stderr, "usage: %s ROOT THREADS OUT\n", argv[0]);
    return 64;
  }
  Folder root;
  root.isRoot = true;
  root.path = argv[1];
  // Urls are absolute, as generate makes them.
  if (root.path.front() != '/') {
    const std::unique_ptr<char, decltype(&std::free)> here(::getcwd(nullptr, 0), &std::free);
    root.path = std::string(here.get()) + "/" + root.path;
  }
  while (root.path.size() > 1 && root.path.back() == '/') root.path.pop_back();
  Queue queue(&root);
  std::vector<std::thread> others;
  for (int i = 1; i < threads; ++i) others.emplace_back([&queue] { Work(queue); });
  Work(queue);
  for (std::thread& thread : others) thread.join();
  long long books = 0, pages = 0;
  const std::string bytes = CatalogOf(root, books, pages);
  if (!HoldsAlready(argv[3], bytes) && !WriteDurably(argv[3], bytes)) {
    std::perror(argv[3]);
    return 1;
  }
  std::printf("%lld %lld\n", books, pages);
  return 0;
}
