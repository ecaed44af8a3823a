// What the conditions around a control make of it, and the special controls that are marked by a condition.
#pragma once

#include "engine/database/records.h"

enum CONDITION_KIND : UINT8 {
    CONDITION_NONE = 0,
    CONDITION_SUPPRESS = 1,
    CONDITION_GRAYOUT = 3,
    CONDITION_INCONSISTENT = 4,
    CONDITION_NOSUBMIT = 5,
};

// Set whenever a constant TRUE is evaluated and never cleared here: clear it, check a control, then read it.
extern bool gExpressionSawTrue;

CONDITION_KIND CheckControlConditions(const CONTROL_INFO& control);

// The same for another opcode of the control's formset, such as an option under its own SUPPRESS_IF.
CONDITION_KIND CheckConditionAt(const CONTROL_INFO& control, const IfrOpcode& condition, const IfrOpcode& opcode);

// True, after showing its error text, when a check of the page (of any page) fails.
bool CheckInconsistentIf(const PAGE_INFO& page);
bool CheckNoSubmitIf();

// The variable of the question that the control's outermost condition compares with a constant; 0 when none.
UINT32 GetConditionQuestionVarIndex(const CONTROL_INFO& control);

struct ConditionTest {
    IfrOpcode Opcode;  // EQ_ID_VAL or EQ_ID_VAL_LIST; null when the control is not special
    UINT32 VariableIndex = 0;
    const CONDITION_VARIABLE* Variable = nullptr;
};

// The first test of a condition variable among the conditions around the control.
ConditionTest FindConditionTestOpcode(const CONTROL_INFO& control);

inline constexpr UINT16 kNoConditionTest = 0xFFFE;
inline constexpr UINT16 kTemplateTestValue = 0xFFFF;  // the control stands for a list of entries

// Where in such a test opcode its value, or the first of its list, lies.
size_t GetTestedValueOffset(const IfrOpcode& test);

// The value in that test, or kNoConditionTest.
UINT16 GetConditionTestValue(const CONTROL_INFO& control, const CONDITION_VARIABLE** variable = nullptr);
