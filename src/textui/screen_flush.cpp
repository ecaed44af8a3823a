#include "textui/screen_flush.h"

#include <algorithm>
#include <optional>
#include <string>

#include "textui/screen.h"
#include "textui/text_layout.h"

namespace {

// Up to this many unchanged cells are cheaper to write again than to step over.
constexpr UINTN kMaxRewrittenCells = 10;

// The cells [Begin, End).
struct CellRange {
    UINTN Begin;
    UINTN End;
};

UINTN NextGlyph(UINTN cell) {
    return cell + (IsWideGlyph(gActiveScreen.Char[cell]) ? 2 : 1);
}

template <typename Cells>
bool SameCells(const Cells& active, const Cells& shown, CellRange range) {
    return std::equal(active.begin() + range.Begin, active.begin() + range.End, shown.begin() + range.Begin);
}

// The glyphs from `begin` on that share its attribute.
CellRange CollectRun(UINTN begin, UINTN row_end) {
    UINTN end = begin;
    while (end < row_end && gActiveScreen.Attribute[end] == gActiveScreen.Attribute[begin]) {
        end = NextGlyph(end);
    }
    return {begin, std::min(end, row_end)};
}

struct ChangedGlyphs {
    UINTN First;
    UINTN Last;
};

std::optional<ChangedGlyphs> FindChangedGlyphs(CellRange run) {
    std::optional<ChangedGlyphs> changed;
    for (UINTN cell = run.Begin; cell < run.End; cell = NextGlyph(cell)) {
        if (gActiveScreen.Char[cell] != gShownScreen.Char[cell]) {
            changed = {changed ? changed->First : cell, cell};
        }
    }
    // Half of a wide glyph that the last change only partly covers has to be written over too.
    if (changed) {
        const UINTN next = NextGlyph(changed->Last);
        if (next < run.End && IsWideGlyph(gShownScreen.Char[next - 1])) {
            changed->Last = next;
        }
    }
    return changed;
}

class ConsoleWriter {
public:
    explicit ConsoleWriter(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL& console) : console_(console) {}

    void WriteRow(UINTN row, CellRange cells) {
        console_.EnableCursor(&console_, false);
        console_.SetCursorPosition(&console_, 0, row);
        for (UINTN cell = cells.Begin; cell < cells.End;) {
            cell = WriteChanges(CollectRun(cell, cells.End));
        }
    }

private:
    // Returns the cell at which the next run starts.
    UINTN WriteChanges(CellRange run) {
        if (run.End - run.Begin > kMaxRewrittenCells &&
            SameCells(gActiveScreen.Attribute, gShownScreen.Attribute, run)) {
            const std::optional<ChangedGlyphs> changed = FindChangedGlyphs(run);
            if (!changed) {
                return run.End;
            }
            if (changed->First - run.Begin > kMaxRewrittenCells) {
                return changed->First;
            }
            if (run.End - changed->Last > kMaxRewrittenCells) {
                run.End = NextGlyph(changed->Last);
            }
        }
        Write(run);
        return run.End;
    }

    void Write(CellRange run) {
        line_.clear();
        for (UINTN cell = run.Begin; cell < run.End; cell = NextGlyph(cell)) {
            line_ += gActiveScreen.Char[cell];
        }
        if (const UINT8 attribute = gActiveScreen.Attribute[run.Begin]; attribute != attribute_) {
            console_.SetAttribute(&console_, attribute);
            attribute_ = attribute;
        }
        // Only a run that follows the last one written in this flush goes on without being placed.
        if (run.Begin != cursor_ || run.Begin == 0) {
            console_.SetCursorPosition(&console_, run.Begin % gScreenColumns, run.Begin / gScreenColumns);
        }
        console_.OutputString(&console_, line_.c_str());
        // Consoles differ in how far a wide glyph moves the cursor. Counting one column has it placed anew.
        cursor_ = run.Begin + line_.size();
    }

    EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL& console_;
    std::u16string line_;
    std::optional<UINT8> attribute_;
    UINTN cursor_ = 0;
};

}  // namespace

void FlushRows(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL& console, UINTN first, UINTN last) {
    // Writing the bottom-right cell would make the console scroll.
    const UINTN writable_end = gScreenRows * gScreenColumns - 1;
    ConsoleWriter writer(console);
    for (UINTN row = first; row <= last; ++row) {
        const CellRange cells{row * gScreenColumns, (row + 1) * gScreenColumns};
        if (SameCells(gActiveScreen.Attribute, gShownScreen.Attribute, cells) &&
            SameCells(gActiveScreen.Char, gShownScreen.Char, cells)) {
            continue;
        }
        writer.WriteRow(row, {cells.Begin, std::min(cells.End, writable_end)});
        std::copy_n(&gActiveScreen.Attribute[cells.Begin], gScreenColumns, &gShownScreen.Attribute[cells.Begin]);
        std::copy_n(&gActiveScreen.Char[cells.Begin], gScreenColumns, &gShownScreen.Char[cells.Begin]);
    }
}
