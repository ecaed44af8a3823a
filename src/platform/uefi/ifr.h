// Internal Forms Representation: the opcodes of an HII form package.
#pragma once

#include "platform/uefi/hii.h"

enum EFI_IFR_OPCODE : UINT8 {
    EFI_IFR_INVALID_OP = 0x00,
    EFI_IFR_FORM_OP = 0x01,
    EFI_IFR_SUBTITLE_OP = 0x02,
    EFI_IFR_TEXT_OP = 0x03,
    EFI_IFR_ONE_OF_OP = 0x05,
    EFI_IFR_CHECKBOX_OP = 0x06,
    EFI_IFR_NUMERIC_OP = 0x07,
    EFI_IFR_PASSWORD_OP = 0x08,
    EFI_IFR_ONE_OF_OPTION_OP = 0x09,
    EFI_IFR_SUPPRESS_IF_OP = 0x0A,
    EFI_IFR_LOCKED_OP = 0x0B,
    EFI_IFR_ACTION_OP = 0x0C,
    EFI_IFR_RESET_BUTTON_OP = 0x0D,
    EFI_IFR_FORM_SET_OP = 0x0E,
    EFI_IFR_REF_OP = 0x0F,
    EFI_IFR_NO_SUBMIT_IF_OP = 0x10,
    EFI_IFR_INCONSISTENT_IF_OP = 0x11,
    EFI_IFR_EQ_ID_VAL_OP = 0x12,
    EFI_IFR_EQ_ID_ID_OP = 0x13,
    EFI_IFR_EQ_ID_VAL_LIST_OP = 0x14,
    EFI_IFR_AND_OP = 0x15,
    EFI_IFR_OR_OP = 0x16,
    EFI_IFR_NOT_OP = 0x17,
    EFI_IFR_RULE_OP = 0x18,
    EFI_IFR_GRAY_OUT_IF_OP = 0x19,
    EFI_IFR_DATE_OP = 0x1A,
    EFI_IFR_TIME_OP = 0x1B,
    EFI_IFR_STRING_OP = 0x1C,
    EFI_IFR_REFRESH_OP = 0x1D,
    EFI_IFR_DISABLE_IF_OP = 0x1E,
    EFI_IFR_TO_LOWER_OP = 0x20,
    EFI_IFR_TO_UPPER_OP = 0x21,
    EFI_IFR_MAP_OP = 0x22,
    EFI_IFR_ORDERED_LIST_OP = 0x23,
    EFI_IFR_VARSTORE_OP = 0x24,
    EFI_IFR_VARSTORE_NAME_VALUE_OP = 0x25,
    EFI_IFR_VARSTORE_EFI_OP = 0x26,
    EFI_IFR_VARSTORE_DEVICE_OP = 0x27,
    EFI_IFR_VERSION_OP = 0x28,
    EFI_IFR_END_OP = 0x29,
    EFI_IFR_MATCH_OP = 0x2A,
    EFI_IFR_GET_OP = 0x2B,
    EFI_IFR_SET_OP = 0x2C,
    EFI_IFR_READ_OP = 0x2D,
    EFI_IFR_WRITE_OP = 0x2E,
    EFI_IFR_EQUAL_OP = 0x2F,
    EFI_IFR_NOT_EQUAL_OP = 0x30,
    EFI_IFR_GREATER_THAN_OP = 0x31,
    EFI_IFR_GREATER_EQUAL_OP = 0x32,
    EFI_IFR_LESS_THAN_OP = 0x33,
    EFI_IFR_LESS_EQUAL_OP = 0x34,
    EFI_IFR_BITWISE_AND_OP = 0x35,
    EFI_IFR_BITWISE_OR_OP = 0x36,
    EFI_IFR_BITWISE_NOT_OP = 0x37,
    EFI_IFR_SHIFT_LEFT_OP = 0x38,
    EFI_IFR_SHIFT_RIGHT_OP = 0x39,
    EFI_IFR_ADD_OP = 0x3A,
    EFI_IFR_SUBTRACT_OP = 0x3B,
    EFI_IFR_MULTIPLY_OP = 0x3C,
    EFI_IFR_DIVIDE_OP = 0x3D,
    EFI_IFR_MODULO_OP = 0x3E,
    EFI_IFR_RULE_REF_OP = 0x3F,
    EFI_IFR_QUESTION_REF1_OP = 0x40,
    EFI_IFR_QUESTION_REF2_OP = 0x41,
    EFI_IFR_UINT8_OP = 0x42,
    EFI_IFR_UINT16_OP = 0x43,
    EFI_IFR_UINT32_OP = 0x44,
    EFI_IFR_UINT64_OP = 0x45,
    EFI_IFR_TRUE_OP = 0x46,
    EFI_IFR_FALSE_OP = 0x47,
    EFI_IFR_TO_UINT_OP = 0x48,
    EFI_IFR_TO_STRING_OP = 0x49,
    EFI_IFR_TO_BOOLEAN_OP = 0x4A,
    EFI_IFR_MID_OP = 0x4B,
    EFI_IFR_FIND_OP = 0x4C,
    EFI_IFR_TOKEN_OP = 0x4D,
    EFI_IFR_STRING_REF1_OP = 0x4E,
    EFI_IFR_STRING_REF2_OP = 0x4F,
    EFI_IFR_CONDITIONAL_OP = 0x50,
    EFI_IFR_QUESTION_REF3_OP = 0x51,
    EFI_IFR_ZERO_OP = 0x52,
    EFI_IFR_ONE_OP = 0x53,
    EFI_IFR_ONES_OP = 0x54,
    EFI_IFR_UNDEFINED_OP = 0x55,
    EFI_IFR_LENGTH_OP = 0x56,
    EFI_IFR_DUP_OP = 0x57,
    EFI_IFR_THIS_OP = 0x58,
    EFI_IFR_SPAN_OP = 0x59,
    EFI_IFR_VALUE_OP = 0x5A,
    EFI_IFR_DEFAULT_OP = 0x5B,
    EFI_IFR_DEFAULTSTORE_OP = 0x5C,
    EFI_IFR_FORM_MAP_OP = 0x5D,
    EFI_IFR_CATENATE_OP = 0x5E,
    EFI_IFR_GUID_OP = 0x5F,
    EFI_IFR_MODAL_TAG_OP = 0x61,
    EFI_IFR_REFRESH_ID_OP = 0x62,
};

inline constexpr UINT8 EFI_IFR_TYPE_NUM_SIZE_8 = 0x00;
inline constexpr UINT8 EFI_IFR_TYPE_NUM_SIZE_16 = 0x01;
inline constexpr UINT8 EFI_IFR_TYPE_NUM_SIZE_32 = 0x02;
inline constexpr UINT8 EFI_IFR_TYPE_NUM_SIZE_64 = 0x03;
inline constexpr UINT8 EFI_IFR_TYPE_BOOLEAN = 0x04;
inline constexpr UINT8 EFI_IFR_TYPE_TIME = 0x05;
inline constexpr UINT8 EFI_IFR_TYPE_DATE = 0x06;
inline constexpr UINT8 EFI_IFR_TYPE_STRING = 0x07;
inline constexpr UINT8 EFI_IFR_TYPE_OTHER = 0x08;
inline constexpr UINT8 EFI_IFR_TYPE_UNDEFINED = 0x09;
inline constexpr UINT8 EFI_IFR_TYPE_BUFFER = 0x0B;
inline constexpr UINT8 EFI_IFR_TYPE_REF = 0x0C;

// EFI_IFR_QUESTION::QuestionFlags
inline constexpr UINT8 EFI_IFR_FLAG_READ_ONLY = 0x01;
inline constexpr UINT8 EFI_IFR_FLAG_CALLBACK = 0x04;
inline constexpr UINT8 EFI_IFR_FLAG_RESET_REQUIRED = 0x10;

// EFI_IFR_QUESTION::VarStoreInfo of a question without storage
inline constexpr UINT16 kNoVarOffset = 0xFFFF;

// EFI_IFR_NUMERIC::Flags
inline constexpr UINT8 EFI_IFR_NUMERIC_SIZE = 0x03;
inline constexpr UINT8 EFI_IFR_DISPLAY = 0x30;
inline constexpr UINT8 EFI_IFR_DISPLAY_INT_DEC = 0x00;
inline constexpr UINT8 EFI_IFR_DISPLAY_UINT_DEC = 0x10;
inline constexpr UINT8 EFI_IFR_DISPLAY_UINT_HEX = 0x20;

// EFI_IFR_CHECKBOX::Flags
inline constexpr UINT8 EFI_IFR_CHECKBOX_DEFAULT = 0x01;
inline constexpr UINT8 EFI_IFR_CHECKBOX_DEFAULT_MFG = 0x02;

// EFI_IFR_ONE_OF_OPTION::Flags
inline constexpr UINT8 EFI_IFR_OPTION_DEFAULT = 0x10;
inline constexpr UINT8 EFI_IFR_OPTION_DEFAULT_MFG = 0x20;

// EFI_IFR_DATE::Flags and EFI_IFR_TIME::Flags
inline constexpr UINT8 QF_STORAGE = 0x30;
inline constexpr UINT8 QF_STORAGE_NORMAL = 0x00;
inline constexpr UINT8 QF_STORAGE_TIME = 0x10;
inline constexpr UINT8 QF_STORAGE_WAKEUP = 0x20;

inline constexpr UINT16 EFI_HII_DEFAULT_CLASS_STANDARD = 0x0000;
inline constexpr UINT16 EFI_HII_DEFAULT_CLASS_MANUFACTURING = 0x0001;

inline constexpr EFI_GUID kPlatformSetupFormSetGuid = Guid("93039971-8545-4B04-B45E-32EB8326040E");
inline constexpr EFI_GUID kDriverHealthFormSetGuid = Guid("F22FC20C-8CF4-45EB-8E06-AD4E50B95DD3");
inline constexpr EFI_GUID kUserCredentialFormSetGuid = Guid("337F4407-5AEE-4B83-B2A7-4EADCA3088CD");
inline constexpr EFI_GUID kStandardFormMethodGuid = Guid("3BD2F4EC-E524-46E4-A9D8-510117425562");

#pragma pack(push, 1)

struct EFI_HII_TIME {
    UINT8 Hour;
    UINT8 Minute;
    UINT8 Second;
};

struct EFI_HII_DATE {
    UINT16 Year;
    UINT8 Month;
    UINT8 Day;
};

struct EFI_HII_REF {
    EFI_QUESTION_ID QuestionId;
    EFI_FORM_ID FormId;
    EFI_GUID FormSetGuid;
    EFI_STRING_ID DevicePath;
};

union EFI_IFR_TYPE_VALUE {
    EFI_HII_REF ref;  // first, so that {} clears the whole value
    UINT8 u8;
    UINT16 u16;
    UINT32 u32;
    UINT64 u64;
    BOOLEAN b;
    EFI_HII_TIME time;
    EFI_HII_DATE date;
    EFI_STRING_ID string;
};
static_assert(sizeof(EFI_IFR_TYPE_VALUE) == 22);

struct EFI_IFR_OP_HEADER {
    EFI_IFR_OPCODE OpCode;
    UINT8 Length : 7;
    UINT8 Scope : 1;
};

struct EFI_IFR_STATEMENT {
    EFI_IFR_OP_HEADER Header;
    EFI_STRING_ID Prompt;
    EFI_STRING_ID Help;
};

struct EFI_IFR_QUESTION {
    EFI_IFR_OP_HEADER Header;
    EFI_STRING_ID Prompt;
    EFI_STRING_ID Help;
    EFI_QUESTION_ID QuestionId;
    UINT16 VarStoreId;
    UINT16 VarStoreInfo;  // a byte offset, or a name's string id in name/value storage
    UINT8 QuestionFlags;
};
static_assert(sizeof(EFI_IFR_QUESTION) == 13);

struct EFI_IFR_FORM_SET {
    EFI_IFR_OP_HEADER Header;
    EFI_GUID Guid;
    EFI_STRING_ID FormSetTitle;
    EFI_STRING_ID Help;
    UINT8 Flags;
    EFI_GUID ClassGuid;  // the first of up to three; reads as zeros when there is none
};
static_assert(sizeof(EFI_IFR_FORM_SET) == 39);

struct EFI_IFR_FORM {
    EFI_IFR_OP_HEADER Header;
    EFI_FORM_ID FormId;
    EFI_STRING_ID FormTitle;
};

struct EFI_IFR_FORM_MAP {
    EFI_IFR_OP_HEADER Header;
    EFI_FORM_ID FormId;  // followed by one or more EFI_IFR_FORM_MAP_METHOD
};

struct EFI_IFR_FORM_MAP_METHOD {
    EFI_STRING_ID MethodTitle;
    EFI_GUID MethodIdentifier;
};

struct EFI_IFR_VARSTORE {
    EFI_IFR_OP_HEADER Header;
    EFI_GUID Guid;
    UINT16 VarStoreId;
    UINT16 Size;  // followed by the ASCII name
};

struct EFI_IFR_VARSTORE_NAME_VALUE {
    EFI_IFR_OP_HEADER Header;
    UINT16 VarStoreId;
    EFI_GUID Guid;
};

struct EFI_IFR_VARSTORE_EFI {
    EFI_IFR_OP_HEADER Header;
    UINT16 VarStoreId;
    EFI_GUID Guid;
    UINT32 Attributes;
    UINT16 Size;  // followed by the ASCII name
};
static_assert(sizeof(EFI_IFR_VARSTORE_EFI) == 26);

struct EFI_IFR_SUBTITLE : EFI_IFR_STATEMENT {
    UINT8 Flags;
};

struct EFI_IFR_TEXT : EFI_IFR_STATEMENT {
    EFI_STRING_ID TextTwo;
};

struct EFI_IFR_RESET_BUTTON : EFI_IFR_STATEMENT {
    UINT16 DefaultId;
};

// All five forms of a cross-reference: the shorter ones end before FormId, TargetQuestionId, FormSetId or DevicePath.
struct EFI_IFR_REF : EFI_IFR_QUESTION {
    EFI_FORM_ID FormId;
    EFI_QUESTION_ID TargetQuestionId;
    EFI_GUID FormSetId;
    EFI_STRING_ID DevicePath;
};
static_assert(sizeof(EFI_IFR_REF) == 35);

struct EFI_IFR_ACTION : EFI_IFR_QUESTION {
    EFI_STRING_ID QuestionConfig;  // optional
};

struct EFI_IFR_CHECKBOX : EFI_IFR_QUESTION {
    UINT8 Flags;
};

// Also the layout of ONE_OF.
struct EFI_IFR_NUMERIC : EFI_IFR_QUESTION {
    UINT8 Flags;  // followed by the minimum, the maximum and the step, each as wide as the value
};

// Also the layout of TIME.
struct EFI_IFR_DATE : EFI_IFR_QUESTION {
    UINT8 Flags;
};

struct EFI_IFR_STRING : EFI_IFR_QUESTION {
    UINT8 MinSize;
    UINT8 MaxSize;
    UINT8 Flags;
};

struct EFI_IFR_PASSWORD : EFI_IFR_QUESTION {
    UINT16 MinSize;
    UINT16 MaxSize;
};

struct EFI_IFR_ORDERED_LIST : EFI_IFR_QUESTION {
    UINT8 MaxContainers;
    UINT8 Flags;
};

struct EFI_IFR_ONE_OF_OPTION {
    EFI_IFR_OP_HEADER Header;
    EFI_STRING_ID Option;
    UINT8 Flags;
    UINT8 Type;  // followed by the value
};

struct EFI_IFR_DEFAULT {
    EFI_IFR_OP_HEADER Header;
    UINT16 DefaultId;
    UINT8 Type;  // followed by the value, or by a scope that holds a VALUE
};

struct EFI_IFR_EQ_ID_VAL {
    EFI_IFR_OP_HEADER Header;
    EFI_QUESTION_ID QuestionId;
    UINT16 Value;
};

struct EFI_IFR_EQ_ID_ID {
    EFI_IFR_OP_HEADER Header;
    EFI_QUESTION_ID QuestionId1;
    EFI_QUESTION_ID QuestionId2;
};

struct EFI_IFR_EQ_ID_VAL_LIST {
    EFI_IFR_OP_HEADER Header;
    EFI_QUESTION_ID QuestionId;
    UINT16 ListLength;  // followed by that many 16-bit values
};

struct EFI_IFR_QUESTION_REF3 {
    EFI_IFR_OP_HEADER Header;
    EFI_STRING_ID DevicePath;  // optional
    EFI_GUID Guid;             // optional
};

// Also the layout of SET.
struct EFI_IFR_GET {
    EFI_IFR_OP_HEADER Header;
    UINT16 VarStoreId;
    UINT16 VarOffset;
    UINT8 VarStoreType;
};

// The GUID opcodes that give a formset its class and subclass.
struct EFI_IFR_GUID_CLASS {
    static constexpr UINT8 kClass = 3;
    static constexpr UINT8 kSubClass = 4;

    EFI_IFR_OP_HEADER Header;
    EFI_GUID Guid;
    UINT8 ExtendOpCode;
    UINT16 Value;
};

#pragma pack(pop)
