/*
 * Spells out the field list; the two literals of "tree=" have no comma between them and form one
 * line.
 */
#include "formats/reader_files.h"

namespace shelvix {

StringList FieldListLines() {
  return {
      "[Fields]",
      "tree=category|treefilename|listfilename|localtreetime|remotetreetime|locallisttime|"
      "remotelisttime",
      "list=bookname|url|pages|author|ssnumber|publicdate",
  };
}

}  // namespace shelvix
