#include "setup/items/widget_factory.h"

#include "ui/containers/fan_curve_container.h"
#include "ui/containers/flow_container.h"
#include "ui/containers/grid_container.h"
#include "ui/containers/horizontal_list_container.h"
#include "ui/containers/page_container.h"
#include "ui/containers/panel_container.h"
#include "ui/containers/setup_page_container.h"
#include "ui/containers/sliding_page_container.h"
#include "ui/containers/sliding_panel_container.h"
#include "ui/containers/tree_node_container.h"
#include "ui/containers/vertical_list_container.h"
#include "ui/controls/action_item.h"
#include "ui/controls/busy_spinner.h"
#include "ui/controls/button.h"
#include "ui/controls/chart.h"
#include "ui/controls/clock.h"
#include "ui/controls/cross_fade_picture.h"
#include "ui/controls/date_picker.h"
#include "ui/controls/drop_down.h"
#include "ui/controls/edit_box.h"
#include "ui/controls/image_button.h"
#include "ui/controls/label.h"
#include "ui/controls/labelled_picture.h"
#include "ui/controls/list_button.h"
#include "ui/controls/option_list.h"
#include "ui/controls/picture.h"
#include "ui/controls/progress_bar.h"
#include "ui/controls/scale.h"
#include "ui/controls/separator.h"
#include "ui/controls/slider.h"
#include "ui/controls/time_picker.h"
#include "ui/root_element.h"

namespace {

CControl* CreateItemControl(ElementKind kind, CViewNode* parent) {
    switch (kind) {
    case ElementKind::kNode:
        return nullptr;
    case ElementKind::kLabel:
        return CreateElement<CLabel>(parent);
    case ElementKind::kButton:
        return CreateElement<CButton>(parent);
    case ElementKind::kSlider:
        return CreateElement<CSlider>(parent);
    case ElementKind::kOptionList:
        return CreateElement<COptionList>(parent);
    case ElementKind::kPicture:
        return CreateElement<CPicture>(parent);
    case ElementKind::kEditBox:
        return CreateElement<CEditBox>(parent);
    case ElementKind::kDropDown:
        return CreateElement<CDropDown>(parent);
    case ElementKind::kScale:
        return CreateElement<CScale>(parent);
    case ElementKind::kDatePicker:
        return CreateElement<CDatePicker>(parent);
    case ElementKind::kTimePicker:
        return CreateElement<CTimePicker>(parent);
    case ElementKind::kProgressBar:
        return CreateElement<CProgressBar>(parent);
    case ElementKind::kListButton:
        return CreateElement<CListButton>(parent);
    case ElementKind::kClock:
        return CreateElement<CClock>(parent);
    case ElementKind::kChart:
        return CreateElement<CChart>(parent);
    case ElementKind::kLabelledPicture:
        return CreateElement<CLabelledPicture>(parent);
    case ElementKind::kSeparator:
        return CreateElement<CSeparator>(parent);
    case ElementKind::kBusySpinner:
        return CreateElement<CBusySpinner>(parent);
    case ElementKind::kCrossFadePicture:
        return CreateElement<CCrossFadePicture>(parent);
    case ElementKind::kImageButton:
        return CreateElement<CImageButton>(parent);
    case ElementKind::kActionItem:
        return CreateElement<CActionItem>(parent);
    case ElementKind::kPage:
        return CreateElement<CPageContainer>(parent);
    case ElementKind::kVerticalList:
        return CreateElement<CVerticalListContainer>(parent);
    case ElementKind::kHorizontalList:
        return CreateElement<CHorizontalListContainer>(parent);
    case ElementKind::kPanel:
        return CreateElement<CPanelContainer>(parent);
    case ElementKind::kSlidingPanel:
        return CreateElement<CSlidingPanelContainer>(parent);
    case ElementKind::kFlow:
        return CreateElement<CFlowContainer>(parent);
    case ElementKind::kGrid:
        return CreateElement<CGridContainer>(parent);
    case ElementKind::kTreeNode:
        return CreateElement<CTreeNodeContainer>(parent);
    case ElementKind::kFanCurve:
        return CreateElement<CFanCurveContainer>(parent);
    case ElementKind::kSlidingPage:
        return CreateElement<CSlidingPageContainer>(parent);
    case ElementKind::kSetupPage:
        return CreateElement<COrvaSetupPageContainer>(parent);
    }
    __builtin_unreachable();
}

}  // namespace

ITEM_WIDGET CreateItemWidget(ElementKind kind, CViewNode* parent) {
    if (kind != ElementKind::kNode) {
        return {CreateItemControl(kind, parent), nullptr};
    }
    RefPtr<CViewNode> node = CViewNode::CreateRoot();
    const CRootElement& screen = CRootElement::GetInstance();
    node->SetWidth(screen.GetScreenWidth());
    node->SetHeight(screen.GetScreenHeight());
    return {nullptr, std::move(node)};
}
