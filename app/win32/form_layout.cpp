/*
 * Holds the form as constant data: one table with a row for each control and one list of tab
 * captions, both handed out as views without copying. A row names its page and, where it stands on
 * another control, that parent, so a reader can build and place the controls from the rows alone.
 */
#include "app/win32/form_layout.h"

#include <array>

#include "app/form_texts.h"

namespace shelvix::app::win32 {
namespace {

using K = ControlKind;
// The fields go by position: name, kind, caption, page, parent, left, top, width, height, checked,
// font height, bold, scroll bar. Label5 therefore stands at 502, 2 on ToolBar1, is 221 by 20,
// unchecked, with bold text 16 high. The tool bar's controls abut: 48 + 229 = 277, 277 + 75 = 352,
// so widening one means moving those after it. The array takes its length from the rows, but each
// must spell out ControlLayout for that to work.
constexpr std::array kLayout = {
    ControlLayout{"Label1", K::Label, "图书目录：", Page::tsCatalog, "", 8, 8, 60, 12},
    ControlLayout{"Label3", K::Label, "超星目录：", Page::tsCatalog, "", 8, 32, 60, 12},
    ControlLayout{"edtBook", K::Edit, "", Page::tsCatalog, "", 68, 6, 241, 20},
    ControlLayout{"btnBook", K::Button, "浏览", Page::tsCatalog, "", 275, 8, 33, 17},
    ControlLayout{"Button2", K::Button, "开始", Page::tsCatalog, "", 8, 56, 57, 22},
    ControlLayout{"edtSSReader", K::Edit, "", Page::tsCatalog, "", 68, 30, 241, 20},
    ControlLayout{"btnSSReader", K::Button, "浏览", Page::tsCatalog, "", 275, 32, 33, 17},
    ControlLayout{"cbxSSReader", K::CheckBox, "将书目加到阅读器", Page::tsCatalog, "", 320, 8, 121,
                  17, true},
    ControlLayout{"cbxBookinfo", K::CheckBox, "更新bookinfo.dat", Page::tsCatalog, "", 448, 8, 121,
                  17, true},
    ControlLayout{"cbxBKList", K::CheckBox, "将目录文件bklist.dat放在图书所在目录", Page::tsCatalog,
                  "", 320, 24, 249, 17, false},
    ControlLayout{"ToolBar1", K::ToolBar, "", Page::tsDirEdit, "", 0, 0, 0, 29},
    ControlLayout{"Label4", K::Label, "书目地址", Page::tsDirEdit, "ToolBar1", 0, 2, 48, 20},
    ControlLayout{"edtAddr", K::Edit, kDesignTimeAddress, Page::tsDirEdit, "ToolBar1", 48, 2, 229,
                  20},
    ControlLayout{"btnApplyAddress", K::Button, "应用地址", Page::tsDirEdit, "ToolBar1", 277, 2, 75,
                  20},
    ControlLayout{"btnSave", K::Button, "保存修改", Page::tsDirEdit, "ToolBar1", 352, 2, 75, 20},
    ControlLayout{"btnCancel", K::Button, "取消修改", Page::tsDirEdit, "ToolBar1", 427, 2, 75, 20},
    ControlLayout{"Label5", K::Label, "敬告：请编辑前先备份原书目", Page::tsDirEdit, "ToolBar1",
                  502, 2, 221, 20, false, 16, true},
    ControlLayout{"tvDir", K::Tree, "", Page::tsDirEdit, "", 0, 0, 161, 0},
    ControlLayout{"sgBooks", K::Grid, "", Page::tsDirEdit, "", 0, 0, 0, 0},
    ControlLayout{"memHelp", K::Memo, "", Page::tsHelp, "", 0, 0, 0, 0, false, 12, false, true},
    ControlLayout{"memHistory", K::Memo, "", Page::tsHistory, "", 0, 0, 0, 0},
    ControlLayout{"Label7", K::Label, "Shelvix", Page::tsAbout, "", 40, 32, 300, 28, false, 21,
                  true},
    ControlLayout{"Label8", K::Label, "版本： 1.3", Page::tsAbout, "", 40, 72, 300, 16},
    ControlLayout{"Label9", K::Label, "作者：Shelvix 项目组", Page::tsAbout, "", 40, 96, 400, 16},
    ControlLayout{"Label10", K::Label,
                  "本软件为自由软件，可以自由使用、复制和传播，但不提供任何担保。", Page::tsAbout,
                  "", 40, 120, 600, 16},
    ControlLayout{"Label11", K::Label, "主页：", Page::tsAbout, "", 40, 152, 48, 16},
    ControlLayout{"Label6", K::Link, kHomePage, Page::tsAbout, "", 88, 152, 0, 16},
    ControlLayout{"Label12", K::Label, "EMail：", Page::tsAbout, "", 40, 176, 48, 16},
    ControlLayout{"Label2", K::Link, kReportAddress, Page::tsAbout, "", 88, 176, 0, 16},
};

// The length is fixed at 5: a sixth caption would not compile, while a missing one would leave an
// empty caption at the end.
constexpr std::array<std::string_view, 5> kPageCaptions = {"书目整理", "书目编辑", "帮助",
                                                           "修订历史", "关于"};

}  // namespace

// The arrays have static storage, so the spans stay valid for the whole run.
std::span<const ControlLayout> FormLayout() { return kLayout; }
std::span<const std::string_view> PageCaptions() { return kPageCaptions; }

}  // namespace shelvix::app::win32
