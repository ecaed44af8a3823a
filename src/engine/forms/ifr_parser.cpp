#include "engine/forms/ifr_parser.h"

#include "engine/database/page_store.h"
#include "engine/database/precompiled_database.h"
#include "engine/database/setup_database.h"
#include "engine/forms/control_builder.h"
#include "engine/forms/form_map.h"
#include "engine/forms/ifr_validation.h"
#include "engine/forms/question.h"
#include "engine/forms/refresh_events.h"
#include "engine/forms/root_page.h"
#include "engine/forms/varstores.h"
#include "platform/heap.h"
#include "platform/modules/post_manager.h"
#include "platform/services.h"
#include "platform/uefi/console.h"

namespace {

constexpr size_t kMaxControlsPerPage = 0xFFFD;
constexpr UINTN kErrorBoxSeconds = 20;

// What the records of a formset may take, for each byte of its package. Pages, controls with their defaults and the
// lists that hold them came to at most 140 bytes for each byte of opcodes in formsets of nothing but the smallest
// forms, statements, checks or defaults; the rest is for each block's own overhead and for the controls of the open
// form, which are held twice until the form ends.
constexpr size_t kRecordBytesPerIfrByte = 512;

// What the parses under a FormSetRoomBudget may still claim, in pages, of the largest free range that the map showed.
std::optional<size_t> gBudgetPages;

// Another driver's formset decides how much the parser builds: a few MB of tiny opcodes would need more than the
// firmware has. Each record is a small block whose failure would end the driver, so the room is asked for first.
bool HasRoomForRecords(const IfrOpcode& formset) {
    size_t room = 0;
    if (__builtin_mul_overflow(formset.Run().size(), kRecordBytesPerIfrByte, &room)) {
        return false;
    }
    const size_t pages = room / EFI_PAGE_SIZE + 1;
    if (gBudgetPages && pages <= *gBudgetPages) {
        *gBudgetPages -= pages;
        return true;
    }
    const size_t free = LargestFreePages();
    if (gBudgetPages) {
        gBudgetPages = free >= pages ? free - pages : free;
    }
    return free >= pages;
}

UINT16 FindOrAddGuidRecord(const GUID_INFO& record) {
    auto found = std::ranges::find(gGuidList, record);
    if (found == gGuidList.end()) {
        found = gGuidList.insert(found, record);
    }
    return static_cast<UINT16>(found - gGuidList.begin());
}

bool IsKnownFormSet(const EFI_GUID& guid) {
    return std::ranges::any_of(gSetupDatabase.Pages,
                               [&](const PrecompiledPage& page) { return GetPageFormSet(page.Record).Guid == guid; });
}

// A FORM_MAP has a title for each of its methods; the standard method's wins.
void ReadFormTitle(const IfrOpcode& form, PAGE_INFO& page) {
    page.TitleId = GetTitleStringId(form);
    if (form.Code() != EFI_IFR_FORM_MAP_OP) {
        return;
    }
    const auto methods = LoadArray<EFI_IFR_FORM_MAP_METHOD>(Tail(form.Data(), sizeof(EFI_IFR_FORM_MAP)));
    page.TitleId = methods.front().MethodTitle;
    for (const EFI_IFR_FORM_MAP_METHOD& method : methods) {
        if (method.MethodIdentifier == kStandardFormMethodGuid) {
            page.TitleId = method.MethodTitle;
            page.Flags |= kPageStandardMap;
        }
    }
}

class FormSetParser {
public:
    explicit FormSetParser(const FORMSET_ENTRY& entry)
        : entry_(entry),
          header_(entry.FormSet.As<EFI_IFR_FORM_SET>()),
          known_(IsKnownFormSet(header_.Guid)),
          forms_(entry.FormSet),
          varstores_(entry.HiiHandle, header_.Guid) {}

    EFI_STATUS Parse() {
        if (!ClaimPages()) {
            return EFI_OUT_OF_RESOURCES;
        }
        varstores_.DeclareSetupVariable();
        const size_t end = entry_.FormSet.Last().Offset();
        // A question whose refresh event cannot be made ends the formset.
        for (IfrOpcode opcode = entry_.FormSet.Next(); opcode.Offset() < end && !EFI_ERROR(status_);) {
            opcode = Take(opcode);
        }
        ReuseRemovedPages();
        if (!page_ids_.empty()) {
            AddRootEntry(gPageList[page_ids_.front()], {});
        }
        if (!EFI_ERROR(status_) && IsKind(kDriverHealthFormSetGuid) && gSendFormHandles.empty()) {
            return EFI_ABORTED;
        }
        return status_;
    }

private:
    bool IsKind(const EFI_GUID& guid) const { return header_.Guid == guid || header_.ClassGuid == guid; }

    bool ClaimPages() {
        for (size_t form = 0; form < forms_.Forms().size(); ++form) {
            const std::optional<UINT16> id = AppendPage();
            if (!id) {
                return false;
            }
            page_ids_.push_back(*id);
        }
        return true;
    }

    // While its formset's removal is still pending, a form that comes back with as many controls takes its old slot.
    // The slot that it was parsed into goes, and the pages after it move down by one.
    void ReuseRemovedPages() {
        for (size_t form = 0; form < page_ids_.size() && HasRemovedPages(); ++form) {
            const UINT16 parsed = page_ids_[form];
            const PAGE_INFO& page = gPageList[parsed];
            const std::optional<UINT16> removed = FindRemovedPage(page.FormId, page.Controls.size());
            if (!removed) {
                continue;
            }
            const auto renumber = [&](UINT16& id) {
                if (id == parsed) {
                    id = *removed;
                } else if (id > parsed && id != kNoPage) {
                    --id;
                }
            };
            for (PAGE_INFO& other : gPageList) {
                if (other.HiiHandle != entry_.HiiHandle) {
                    continue;
                }
                renumber(other.ParentPageId);
                for (CONTROL_INFO* control : other.Controls) {
                    renumber(control->DestPageId);
                }
            }
            std::ranges::for_each(page_ids_, renumber);
            MovePage(parsed, *removed);
            for (size_t above = size_t{parsed} + 1; above < gPageList.size(); ++above) {
                MovePage(static_cast<UINT16>(above), static_cast<UINT16>(above - 1));
            }
            gPageList.pop_back();
        }
    }

    // Returns the opcode to go on with.
    IfrOpcode Take(const IfrOpcode& opcode) {
        const EFI_IFR_OPCODE code = opcode.Code();
        if (condition_ && opcode.Offset() > condition_end_) {
            condition_ = {};
        }
        if (!condition_ && (IsVisibilityCondition(code) || IsValidityCheck(code))) {
            condition_ = opcode;
            condition_end_ = opcode.Last().Offset();
        }
        if (code == EFI_IFR_VARSTORE_OP || code == EFI_IFR_VARSTORE_EFI_OP || code == EFI_IFR_VARSTORE_NAME_VALUE_OP) {
            varstores_.AddVarStoreRecord(opcode);
        } else if (IsFormOpcode(code)) {
            StartPage(opcode);
        } else if (page_) {
            return TakeInForm(opcode);
        }
        return opcode.Next();
    }

    IfrOpcode TakeInForm(const IfrOpcode& opcode) {
        const EFI_IFR_OPCODE code = opcode.Code();
        if (opcode.Offset() == form_end_) {
            FinishPage();
        } else if (code == EFI_IFR_MODAL_TAG_OP) {
            page_->Flags |= kPageModal;
        } else if (code == EFI_IFR_LOCKED_OP) {
            locked_ = true;
        } else if (GetControlType(opcode) != CONTROL_TYPE_NONE) {
            AddControl(opcode);
            // Only a subtitle's scope holds further controls.
            return code == EFI_IFR_SUBTITLE_OP ? opcode.Next() : opcode.NextSibling();
        }
        return opcode.Next();
    }

    void AddControl(const IfrOpcode& opcode) {
        CONTROL_INFO control = BuildControl(entry_.HiiHandle, opcode, condition_);
        varstores_.ResolveVarStoreIndex(control);
        if (locked_) {
            control.Flags |= kControlReadOnly;
        }
        if (control.Type == CONTROL_TYPE_SUBMENU) {
            const std::optional<size_t> target = forms_.FindTarget(opcode);
            control.DestPageId = target ? page_ids_[*target] : 0;
            control.DestQuestionId = opcode.As<EFI_IFR_REF>().TargetQuestionId;
        }
        const bool is_question = IsQuestionOpcode(opcode.Code());
        if (is_question && page_->Has(kPageStandardMap) && HasValueExpression(opcode)) {
            control.Flags |= kControlHasValueExpression;
        }
        controls_.push_back(std::move(control));

        for (const IfrOpcode& inner : (is_question ? opcode : IfrOpcode()).Scope()) {
            if (IsValidityCheck(inner.Code())) {
                controls_.push_back(BuildControl(entry_.HiiHandle, inner, inner));
            }
        }
    }

    void StartPage(const IfrOpcode& form) {
        while (forms_.Forms()[form_index_].Opcode != form) {
            ++form_index_;
        }
        page_ = &gPageList[page_ids_[form_index_]];
        form_end_ = form.Last().Offset();
        locked_ = false;

        // A built-in page that is parsed again keeps the place that the board has given it.
        const bool keeps_place = page_->PageId < gSetupDatabase.Pages.size();
        page_->HiiHandle = entry_.HiiHandle;
        page_->GuidIndex = FindOrAddGuidRecord({header_.Guid, entry_.Class, entry_.SubClass});
        page_->FormId = form.Operand<EFI_FORM_ID>();
        page_->Flags &= keeps_place ? kPageHidden : 0;
        ReadFormTitle(form, *page_);
        if (!keeps_place) {
            PlacePage();
        }
    }

    void PlacePage() {
        const std::optional<size_t> parent = forms_.Forms()[form_index_].Parent;
        page_->ParentPageId = parent ? page_ids_[*parent] : 0;
        if (parent || known_) {
            return;
        }
        // A form that only its driver leads to is no second entrance to the formset: the list of other drivers'
        // formsets has one row for each formset, and a second entrance would push the last formset out of it.
        if (form_index_ != 0) {
            page_->ParentPageId = page_ids_.front();
            return;
        }
        page_->TitleId = header_.FormSetTitle;
        const bool internal = IsKind(kDriverHealthFormSetGuid) || IsKind(kUserCredentialFormSetGuid);
        if (!gSendFormHandles.empty()) {
            const bool requested = gSendFormFormSetGuid ? IsKind(*gSendFormFormSetGuid) : !internal;
            page_->Flags |= requested ? 0 : kPageHidden;
        } else if (internal) {
            page_->Flags |= kPageHidden;
        } else {
            page_->Flags |= kPageHidden | kPageDynamic;
            page_->ParentPageId = gDefaultParentPage;
        }
    }

    void FinishPage() {
        AssignQuestionKeys(controls_);
        for (CONTROL_INFO& control : controls_) {
            control.PageId = page_->PageId;
            if (control.Has(kControlRefreshByEvent)) {
                status_ = CreateRefreshEvent(control);
            }
            if (EFI_ERROR(status_)) {
                break;
            }
            AddPageControl(*page_, std::move(control));
        }
        if (controls_.size() > kMaxControlsPerPage) {
            ShowUnrecoverableError(u"Reached VYN Maximum supported Controls");
        }
        controls_.clear();
        page_ = nullptr;
    }

    const FORMSET_ENTRY& entry_;
    const EFI_IFR_FORM_SET header_;
    const bool known_;
    const FormMap forms_;
    VarStoreMap varstores_;
    std::vector<UINT16> page_ids_;  // by form
    EFI_STATUS status_ = EFI_SUCCESS;

    // The outermost condition that is open.
    IfrOpcode condition_;
    size_t condition_end_ = 0;

    // The form that is open.
    PAGE_INFO* page_ = nullptr;
    size_t form_index_ = 0;
    size_t form_end_ = 0;
    bool locked_ = false;
    std::vector<CONTROL_INFO> controls_;
};

}  // namespace

void BeginFormSetRoomBudget() {
    gBudgetPages.emplace(0);
}

void EndFormSetRoomBudget() {
    gBudgetPages.reset();
}

EFI_STATUS ParseFormSet(FORMSET_ENTRY& entry) {
    entry.Parsed = true;
    if (!IsWellFormed(entry.FormSet)) {
        return EFI_INVALID_PARAMETER;
    }
    const EFI_GUID formset_class = entry.FormSet.As<EFI_IFR_FORM_SET>().ClassGuid;
    if (formset_class != kPlatformSetupFormSetGuid && formset_class != kDriverHealthFormSetGuid) {
        return EFI_ABORTED;
    }
    if (!HasRoomForRecords(entry.FormSet)) {
        return EFI_OUT_OF_RESOURCES;
    }
    return FormSetParser(entry).Parse();
}

void ShowUnrecoverableError(const CHAR16* text) {
    auto* post_manager = LocateProtocol<POST_MANAGER_PROTOCOL>();
    EFI_EVENT closed = nullptr;
    if ((!post_manager ||
         EFI_ERROR(post_manager->DisplayInfoBox(u" Unrecoverable Error", text, kErrorBoxSeconds, &closed))) &&
        gST->ConOut) {
        gST->ConOut->OutputString(gST->ConOut, text);
    }
}
