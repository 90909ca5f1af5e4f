#include "formats/name_order.h"

#include <algorithm>
#include <cstdint>

#include "formats/ascii_case.h"
#include "platform/fs.h"
#include "platform/unicode.h"

namespace shelvix {
namespace {

// NTFS keeps the names of a folder sorted by their upper-cased UTF-16 code
// units; POSIX file systems yield them in no useful order. Walking in the
// NTFS order makes catalogs the same from run to run and close to what the
// reader's users see on Windows. Names equal but for case are ordered by
// their bytes, so the order is total.
void AppendNtfsSortKey(std::string_view name, std::u16string& key) {
  std::size_t pos = 0;
  while (pos < name.size()) {
    platform::AppendUtf16(key, platform::UpperCodePoint(name, pos));
  }
}

template <typename Item, typename NameOf>
void SortByNtfsKeys(std::vector<Item>& items, NameOf nameOf) {
  // The keys of a whole folder in one buffer: a folder of many names would
  // otherwise cost an allocation per name.
  // The first eight code units packed, compared before the whole keys:
  // names of pages such as "000123.pdg" mostly differ there.
  struct Keyed {
    std::uint64_t head[2];
    std::size_t offset;
    std::size_t length;
    Item* item;
  };
  std::u16string keys;
  std::vector<Keyed> keyed;
  keyed.reserve(items.size());
  for (Item& item : items) {
    const std::size_t offset = keys.size();
    AppendNtfsSortKey(nameOf(item), keys);
    Keyed& k = keyed.emplace_back(Keyed{{0, 0}, offset, keys.size() - offset, &item});
    for (std::size_t i = 0; i < 8; ++i) {
      const std::uint64_t unit = i < k.length ? keys[offset + i] : 0;
      k.head[i / 4] |= unit << (48 - 16 * (i % 4));
    }
  }
  const std::u16string_view all = keys;
  std::sort(keyed.begin(), keyed.end(), [all, nameOf](const Keyed& a, const Keyed& b) {
    if (a.head[0] != b.head[0]) return a.head[0] < b.head[0];
    if (a.head[1] != b.head[1]) return a.head[1] < b.head[1];
    const int order = all.substr(a.offset, a.length).compare(all.substr(b.offset, b.length));
    if (order != 0) return order < 0;
    return nameOf(*a.item) < nameOf(*b.item);
  });
  std::vector<Item> sorted;
  sorted.reserve(items.size());
  for (const Keyed& k : keyed) sorted.push_back(std::move(*k.item));
  items = std::move(sorted);
}

}  // namespace

std::string NameKeyIgnoringCase(std::string_view name) {
  std::string key;
  key.reserve(name.size());
  AppendNameKeyIgnoringCase(key, name);
  return key;
}

void AppendNameKeyIgnoringCase(std::string& out, std::string_view name) {
  std::size_t pos = 0;
  while (pos < name.size()) {
    // Most of a path is ASCII, whose letters every table folds alike; the
    // system's tables are asked for the rest only.
    if (const char c = name[pos]; static_cast<unsigned char>(c) < 0x80) {
      out += AsciiUpper(c);
      ++pos;
    } else {
      platform::AppendUtf8(out, platform::UpperCodePoint(name, pos));
    }
  }
}

std::size_t NameHashIgnoringCase(std::string_view name) {
  std::uint64_t hash = 0;
  std::size_t pos = 0;
  while (pos < name.size()) {
    hash = (hash + platform::UpperCodePoint(name, pos)) * 0x9E3779B97F4A7C15ull;
  }
  return static_cast<std::size_t>(hash ^ hash >> 29);
}

void SortLikeNtfs(std::vector<platform::DirEntry>& entries) {
  SortByNtfsKeys(entries,
                 [](const platform::DirEntry& entry) -> std::string_view { return entry.name; });
}

void SortLikeNtfs(std::vector<std::string>& names) {
  SortByNtfsKeys(names, [](const std::string& name) -> std::string_view { return name; });
}

std::string SpellingIgnoringCase(std::string_view name, std::vector<std::string> entries) {
  if (std::find(entries.begin(), entries.end(), name) != entries.end()) return std::string(name);
  std::erase_if(entries, [name](const std::string& entry) {
    return !platform::NamesEqualIgnoringCase(entry, name);
  });
  if (entries.empty()) return std::string(name);
  SortLikeNtfs(entries);
  return std::move(entries.front());
}

void SortInWalkOrder(std::vector<std::string>& names) {
  if (!platform::ListsInNtfsOrder()) SortLikeNtfs(names);
}

}  // namespace shelvix
