"""The C++ constants for whatever the source has named."""


def build(formset, namespace, source_name):
    lines = [f'inline constexpr EFI_GUID kFormSet = Guid("{formset.guid}");']
    lines += [f"inline constexpr EFI_FORM_ID k{name}Form = {page.form_id};" for name, page in formset.pages.items()]
    lines += [f"inline constexpr EFI_QUESTION_ID k{name} = {value:#x};"
              for name, value in formset.question_names.items()]
    lines += [f"inline constexpr EFI_STRING_ID k{name}Text = {value:#x};"
              for name, value in formset.strings.named.items()]
    lines += [f'inline constexpr VariableId k{variable.name}Variable{{u"{variable.name}", Guid("{variable.guid}")}};'
              for variable in formset.variables]
    kept = ", ".join(f"{question_id:#x}" for question_id in formset.kept_fields)
    lines += ["// The fields without a default, which loading the defaults should leave alone.",
              f"inline constexpr std::array<EFI_QUESTION_ID, {len(formset.kept_fields)}> kKeptFields = {{{kept}}};"]
    body = "\n".join(lines)
    return f"""// Generated from {source_name} by compile_forms.py.
#pragma once

#include <array>

#include "platform/uefi/hii.h"
#include "platform/variables.h"

namespace {namespace} {{

{body}

}}  // namespace {namespace}
"""
