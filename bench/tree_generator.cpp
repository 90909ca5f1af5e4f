#include "bench/tree_generator.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <stdexcept>

namespace shelvix::bench {
namespace {

class TreeWriter {
 public:
  TreeWriter(const std::string& root, const TreeShape& shape)
      : root_(root), shape_(shape), random_(shape.seed) {}

  TreeSummary Write() {
    Folder(root_);
    for (unsigned book = 0; book < shape_.books; ++book) {
      const std::string parent = PlaceOf();
      Book(parent + "/" + BookName(book), book);
      if (book % 50 == 7) Traps(parent, book);
      if (book % 40 == 3) Strays(parent);
    }
    return summary_;
  }

 private:
  // A number in [0, n) from the seed's sequence; the engine's raw output is
  // the same on every platform, unlike the standard distributions.
  unsigned Pick(unsigned n) { return static_cast<unsigned>(random_() % n); }

  // Categories nested up to three levels; a fifth of the books stand in a
  // series folder, as the volumes of one work.
  std::string PlaceOf() {
    static const char* const kTop[] = {"History",    "中国历史", "science", "文学",
                                       "Mixed Case", "哲学宗教", "ART",     "经济"};
    const unsigned tops = std::max(2u, shape_.books / 400);
    const unsigned top = Pick(tops);
    std::string path = root_ + "/" + kTop[top % 8] + std::to_string(top);
    if (Pick(2) == 0) {
      path += "/" + std::string(Pick(2) ? "sub" : "分类") + std::to_string(Pick(8));
      if (Pick(4) == 0) path += "/Level3-" + std::to_string(Pick(4));
    }
    if (Pick(5) == 0) path += "/丛书" + std::to_string(Pick(50));
    Folder(path);
    return path;
  }

  static std::string BookName(unsigned book) {
    switch (book % 4) {
      case 0:
        return "Book " + std::to_string(book);
      case 1:
        return "书名" + std::to_string(book);
      case 2:
        return "MixedCase_" + std::to_string(book);
      default:
        return "第" + std::to_string(book) + "卷 (1987)";
    }
  }

  void Book(const std::string& path, unsigned book) {
    Folder(path);
    const unsigned spread = std::max(1u, shape_.pages / 4);
    const unsigned pages = std::max(1u, shape_.pages - spread / 2 + Pick(spread + 1));
    const char* extension = book % 10 == 0 ? ".PDG" : (book % 20 == 5 ? ".Pdg" : ".pdg");
    char name[32];
    for (unsigned page = 1; page <= pages; ++page) {
      std::snprintf(name, sizeof name, "%06u%s", page, extension);
      File(path + "/" + name);
      if (shape_.sound && !(page == 1 && book % 500 == 42)) Fill(path + "/" + name);
    }
    // Front matter that the count leaves out.
    for (const char* extra : {"cov001.pdg", "bok001.pdg", "!00001.pdg"}) File(path + "/" + extra);
    // "书名=Old" in code page 936, as the reader writes the file: a
    // title line that the update replaces rather than one it appends to.
    if (book % 3 == 0) {
      const std::string title = shape_.sound ? "Old" + std::to_string(book) : "Old";
      File(path + "/bookinfo.dat", "[General Information]\r\n\xCA\xE9\xC3\xFB=" + title + "\r\n");
    }
    ++summary_.books;
  }

  void Traps(const std::string& parent, unsigned book) {
    const std::string base = parent + "/trap" + std::to_string(book);
    // A book inside a book: only the outer one is a book.
    Book(base + " outer", book);
    --summary_.books;
    Book(base + " outer/附录", book);
    // Pages that do not begin with "0": no book, and nothing below either.
    File(base + " ones/1.pdg");
    File(base + " ones/x0.pdg");
    File(base + " ones/0.txt");
    // A directory named like a page file makes its folder a book of 1 page.
    Folder(base + " dirpage/0folder.pdg");
    ++summary_.books;
    Folder(base + " empty/nothing/here");
  }

  void Strays(const std::string& parent) {
    for (const char* stray : {"readme.txt", "Thumbs.db", "0notes.txt", "desktop.ini"}) {
      File(parent + "/" + stray);
    }
  }

  void Folder(const std::string& path) {
    if (!made_.insert(path).second) return;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::u8path(path), error);
    if (error) throw std::runtime_error("cannot create " + path + ": " + error.message());
    if (path != root_) ++summary_.folders;
    // Parents made on the way count too.
    for (std::string up = path.substr(0, path.rfind('/')); up.size() > root_.size();
         up = up.substr(0, up.rfind('/'))) {
      if (made_.insert(up).second) ++summary_.folders;
    }
  }

  void File(const std::string& path, std::string_view bytes = {}) {
    Folder(path.substr(0, path.rfind('/')));
    // Through the UTF-8 path, as the folders: on Windows a narrow name would
    // pass through the ANSI code page.
    std::ofstream file(std::filesystem::u8path(path), std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot create " + path);
    ++summary_.files;
  }

  // One byte without a block behind it.
  static void Fill(const std::string& path) {
    std::error_code error;
    std::filesystem::resize_file(std::filesystem::u8path(path), 1, error);
    if (error) throw std::runtime_error("cannot fill " + path + ": " + error.message());
  }

  std::string root_;
  TreeShape shape_;
  std::mt19937 random_;
  std::set<std::string> made_;
  TreeSummary summary_;
};

}  // namespace

TreeSummary GenerateTree(const std::string& root, const TreeShape& shape) {
  return TreeWriter(root, shape).Write();
}

}  // namespace shelvix::bench
