// The attributes that every control understands.

#include <algorithm>

#include "ui/control.h"

namespace {

constexpr auto kNoAttribute = static_cast<UI_ATTR_ID>(0);

using StateIds = PER_STATE<UI_ATTR_ID>;

constexpr StateIds kTextColorIds{UI_ATTR_COLOR, UI_ATTR_COLOR_FOCUSED, UI_ATTR_COLOR_DISABLED, UI_ATTR_COLOR_HOVER,
                                 UI_ATTR_COLOR_HOVER_FOCUSED};
constexpr StateIds kBackgroundIds{UI_ATTR_BACKGROUND_COLOR, UI_ATTR_BACKGROUND_FOCUSED, UI_ATTR_BACKGROUND_DISABLED,
                                  UI_ATTR_BACKGROUND_HOVER, UI_ATTR_BACKGROUND_HOVER_FOCUSED};
constexpr StateIds kBorderIds{UI_ATTR_BORDER_COLOR_NORMAL, UI_ATTR_BORDER_COLOR_FOCUSED, UI_ATTR_BORDER_COLOR_DISABLED,
                              UI_ATTR_BORDER_COLOR_HOVER, UI_ATTR_BORDER_COLOR_HOVER_FOCUSED};
constexpr StateIds kFillIds{UI_ATTR_FILL_COLOR_NORMAL, UI_ATTR_FILL_COLOR_FOCUSED, UI_ATTR_FILL_COLOR_DISABLED,
                            UI_ATTR_FILL_COLOR_HOVER, UI_ATTR_FILL_COLOR_HOVER_FOCUSED};
constexpr StateIds kImageFileIds{UI_ATTR_IMAGE_FILE, UI_ATTR_FOCUSED_IMAGE_FILE, kNoAttribute, UI_ATTR_HOVER_IMAGE_FILE,
                                 UI_ATTR_HOVER_FOCUSED_IMAGE_FILE};
constexpr StateIds kImagePackageIds{UI_ATTR_IMAGE_PACKAGE, UI_ATTR_FOCUSED_IMAGE_PACKAGE, kNoAttribute,
                                    UI_ATTR_HOVER_IMAGE_PACKAGE, UI_ATTR_HOVER_FOCUSED_IMAGE_PACKAGE};
constexpr StateIds kImageIds{UI_ATTR_IMAGE_ID, UI_ATTR_FOCUSED_IMAGE_ID, kNoAttribute, UI_ATTR_HOVER_IMAGE_ID,
                             UI_ATTR_HOVER_FOCUSED_IMAGE_ID};

// The entry of a per-state array that the attribute sets, or null.
template <typename T>
T* EntryFor(const UI_ATTRIBUTE& attribute, const StateIds& ids, PER_STATE<T>& entries) {
    const auto id = std::find(ids.begin(), ids.end(), attribute.Id);
    return id != ids.end() && *id != kNoAttribute ? &entries[id - ids.begin()] : nullptr;
}

}  // namespace

void CControl::ApplyAttributes(UI_ATTRIBUTE_LIST attributes) {
    text_buffer_.reset();
    // No attribute gives the disabled state's file, so no list takes it away.
    for (const VISUAL_STATE state : {VISUAL_NORMAL, VISUAL_FOCUSED, VISUAL_HOVER, VISUAL_HOVER_FOCUSED}) {
        image_files_[state].reset();
    }
    font_guid_.reset();
    for (const UI_ATTRIBUTE& attribute : attributes) {
        ApplyNodeAttribute(attribute);
        ApplyColorAttribute(attribute);
        ApplyImageAttribute(attribute);
        ApplyParameterAttribute(attribute);
    }
}

void CControl::ApplyNodeAttribute(const UI_ATTRIBUTE& attribute) {
    CViewNode& node = *GetNode();
    switch (attribute.Id) {
    case UI_ATTR_X:
        return node.SetX(attribute.Int());
    case UI_ATTR_Y:
        return node.SetY(attribute.Int());
    case UI_ATTR_WIDTH:
        return node.SetWidth(attribute.Int());
    case UI_ATTR_HEIGHT:
        return node.SetHeight(attribute.Int());
    case UI_ATTR_COLOR:
        return node.SetColor(attribute.Color());
    case UI_ATTR_BACKGROUND_COLOR:
        return node.SetBackgroundColor(attribute.Color());
    case UI_ATTR_CONTENT_X:
        node.SetMarginX(attribute.Int());
        content_node_->SetMarginX(attribute.Int());
        return content_node_->SetX(attribute.Int());
    case UI_ATTR_CONTENT_Y:
        node.SetMarginY(attribute.Int());
        content_node_->SetMarginY(attribute.Int());
        return content_node_->SetY(attribute.Int());
    case UI_ATTR_ALPHA:
        return node.SetAlpha(static_cast<UINT8>(attribute.Int()));
    case UI_ATTR_AUTO_SIZE_HEIGHT:
        return node.SetAutoHeight(attribute.Flag());
    case UI_ATTR_AUTO_SIZE_WIDTH:
        return node.SetAutoWidth(attribute.Flag());
    case UI_ATTR_AUTO_SIZE:
        return node.SetAutoSize(attribute.Flag());
    case UI_ATTR_FOCUSABLE:
        return node.SetFocusable(attribute.Flag());
    case UI_ATTR_TRACK_HIGHLIGHT:
        return node.SetTrackHighlight(attribute.Flag());
    case UI_ATTR_DRAW_FILL:
        return node.SetDrawFill(attribute.Flag());
    case UI_ATTR_DRAW_BORDER:
        return node.SetDrawBorder(attribute.Flag());
    case UI_ATTR_DRAW_SHADOW:
        return node.SetDrawShadow(attribute.Flag());
    case UI_ATTR_PASS_KEYS_TO_NEXT:
        return node.SetForwardKeys(attribute.Flag());
    default:
        return;
    }
}

void CControl::ApplyColorAttribute(const UI_ATTRIBUTE& attribute) {
    for (UINT32* color :
         {EntryFor(attribute, kTextColorIds, text_colors_), EntryFor(attribute, kBackgroundIds, background_colors_),
          EntryFor(attribute, kBorderIds, border_colors_), EntryFor(attribute, kFillIds, fill_colors_),
          attribute.Id == UI_ATTR_ALT_TEXT_COLOR ? &alt_text_color_ : nullptr}) {
        if (color) {
            *color = attribute.Color();
        }
    }
}

void CControl::ApplyImageAttribute(const UI_ATTRIBUTE& attribute) {
    const auto show = [this](const IMAGE_REF& image) {
        if (image.Id != 0) {
            GetNode()->SetBackgroundImageById(image);
        }
    };
    if (std::optional<EFI_GUID>* file = EntryFor(attribute, kImageFileIds, image_files_)) {
        *file = attribute.GuidValue();
        GetNode()->SetBackgroundImageById({0, **file});
    } else if (IMAGE_REF* in_package = EntryFor(attribute, kImagePackageIds, image_refs_)) {
        in_package->Package = attribute.GuidValue();
        show(*in_package);
    } else if (IMAGE_REF* with_id = EntryFor(attribute, kImageIds, image_refs_)) {
        with_id->Id = attribute.ImageId();
        show(*with_id);
    } else if (attribute.Id >= UI_ATTR_EXTRA_IMAGE_PACKAGE_1 && attribute.Id <= UI_ATTR_EXTRA_IMAGE_PACKAGE_5) {
        extra_images_[attribute.Id - UI_ATTR_EXTRA_IMAGE_PACKAGE_1].Package = attribute.GuidValue();
    } else if (attribute.Id >= UI_ATTR_EXTRA_IMAGE_ID_1 && attribute.Id <= UI_ATTR_EXTRA_IMAGE_ID_5) {
        extra_images_[attribute.Id - UI_ATTR_EXTRA_IMAGE_ID_1].Id = attribute.ImageId();
    }
}

void CControl::ApplyParameterAttribute(const UI_ATTRIBUTE& attribute) {
    static constexpr std::pair<UI_ATTR_ID, int CControl::*> kNumbers[] = {
        {UI_ATTR_FONT_SIZE, &CControl::text_size_},
        {UI_ATTR_CROSS_EXTENT, &CControl::cross_extent_},
        {UI_ATTR_LAYOUT_MARGIN_X, &CControl::layout_margin_x_},
        {UI_ATTR_LAYOUT_MARGIN_Y, &CControl::layout_margin_y_},
        {UI_ATTR_LAYOUT_SPACING_X, &CControl::layout_spacing_x_},
        {UI_ATTR_LAYOUT_SPACING_Y, &CControl::layout_spacing_y_},
        {UI_ATTR_START_OFFSET, &CControl::layout_start_offset_},
        {UI_ATTR_ITEM_SPACING, &CControl::item_spacing_},
    };
    for (const auto& [id, number] : kNumbers) {
        if (id == attribute.Id) {
            this->*number = attribute.Int();
        }
    }
    if (attribute.Id == UI_ATTR_FONT) {
        font_guid_ = attribute.GuidValue();
    } else if (attribute.Id == UI_ATTR_TEXT) {
        const CHAR16* text = attribute.Text();
        text_buffer_ = text ? std::u16string(text) : std::u16string();
    } else if (attribute.Id == UI_ATTR_TEXT_ALIGN) {
        text_alignment_ = attribute.Alignment();
    } else if (attribute.Id == UI_ATTR_ORIENTATION) {
        orientation_ = attribute.Int();
    }
}
