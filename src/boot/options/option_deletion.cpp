#include "boot/options/option_deletion.h"

#include <utility>
#include "boot/options/option_set.h"
#include "engine/hii_strings.h"
#include "engine/variable_cache.h"
#include "platform/first_failure.h"
#include "platform/modules/post_manager.h"
#include "platform/services.h"
#include "platform/state_reset.h"
#include "string_ids.h"

namespace {

struct DeletedOption {
    BOOT_OPTION_RECORD Record;
    std::ptrdiff_t Position;  // Among the records when it was deleted.
};

std::vector<DeletedOption> gDeletedBootOptions;
std::vector<DeletedOption> gDeletedDriverOptions;

const StateReset kReset([] {
    gDeletedBootOptions = {};
    gDeletedDriverOptions = {};
});

std::vector<DeletedOption>& DeletedOptionsOf(const OptionSet& set) {
    return &set == &kBootOptionSet ? gDeletedBootOptions : gDeletedDriverOptions;
}

EFI_STATUS CacheCount(SETUP_VARIABLE_INDEX index, UINT16 count) {
    return SetCachedValue(index, 0, sizeof(count), &count);
}

EFI_STATUS CacheShortenedOrder(const OptionSet& set, std::vector<UINT16> order, UINT16 deleted) {
    // An inactive option is not in the order under its number: the Disabled slot at the end goes instead.
    std::erase(order, deleted);
    order.resize(set.Count(), set.DisabledNumber);
    MoveHiddenOptionsLast(set, order);
    FirstFailure result;
    result.Note(ReplaceCachedVariable(set.OrderIndex, ContentBytes(order)));
    result.Note(CacheCount(set.CountIndex, set.Count()));
    if (&set == &kBootOptionSet) {
        result.Note(CacheCount(VARIABLE_INDEX_BOOT_NOW_COUNT, CountBootNowEntries()));
    }
    return result.Status();
}

EFI_STATUS DeleteOption(const OptionSet& set, UINT16 number, EFI_STRING_ID confirmation) {
    POST_MANAGER_PROTOCOL* post_manager = LocateProtocol<POST_MANAGER_PROTOCOL>();
    if (!post_manager) {
        return EFI_NOT_FOUND;
    }
    BOOT_OPTION_RECORD* record = set.Find(number);
    std::optional<std::vector<UINT16>> order = set.ReadCachedOrder();
    if (!record || record->IsLegacy() || !order) {
        return EFI_SUCCESS;
    }

    const std::ptrdiff_t position = record - set.Records.data();
    DeletedOptionsOf(set).push_back({std::move(*record), position});
    set.Records.erase(set.Records.begin() + position);
    if (const EFI_STATUS status = CacheShortenedOrder(set, std::move(*order), number); EFI_ERROR(status)) {
        return status;
    }

    UINT8 button = kNoButton;
    post_manager->DisplayMsgBox(GetEngineString(kStrDeletionSuccess).c_str(), GetEngineString(confirmation).c_str(),
                                MSGBOX_TYPE_OK, &button);
    return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS DeleteBootOption(UINT16 number) {
    return DeleteOption(kBootOptionSet, number, kStrBootOptionDeleted);
}

EFI_STATUS DeleteDriverOption(UINT16 number) {
    return DeleteOption(kDriverOptionSet, number, kStrDriverOptionDeleted);
}

void RestoreDeletedOptions() {
    for (const OptionSet* set : {&kBootOptionSet, &kDriverOptionSet}) {
        // Last in, first back: each position then means again what it meant.
        for (std::vector<DeletedOption>& deleted = DeletedOptionsOf(*set); !deleted.empty(); deleted.pop_back()) {
            set->Records.insert(set->Records.begin() + deleted.back().Position, std::move(deleted.back().Record));
        }
    }
}

EFI_STATUS CommitDeletedOptions(const OptionSet& set) {
    FirstFailure result;
    for (const DeletedOption& deleted : std::exchange(DeletedOptionsOf(set), {})) {
        result.Note(WriteOrDeleteVariable(deleted.Record.Variable(), kPersistentRuntime, {}));
    }
    return result.Status();
}
