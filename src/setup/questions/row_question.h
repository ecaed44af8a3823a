#pragma once

#include "engine/database/records.h"
#include "setup/items/page_table.h"

// What a row stands for: a control of the engine, or one entry of a template with a control of its own.
class RowQuestion : public RefCounted {
public:
    enum Origin { kRecord, kTemplateEntry };

    RowQuestion(CONTROL_INFO& control, Origin origin);

    CONTROL_INFO& Control() { return entry_ ? *entry_ : record_; }
    bool IsTemplateEntry() const { return entry_.has_value(); }

    // At first the record's own. An entry's texts are made when they are read, so they take no string ids.
    TextSource Prompt;
    TextSource Help;

private:
    CONTROL_INFO& record_;
    std::optional<CONTROL_INFO> entry_;
};

using QuestionRef = RefPtr<RowQuestion>;
