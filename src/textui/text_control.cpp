#include "textui/text_control.h"

void TEXT_CONTROL::SetPosition(UINTN column, UINTN row) {
    Column = column;
    Row = row;
}

void TEXT_CONTROL::SetDimensions(UINTN width, UINTN height) {
    Width = width;
    Height = height;
}

void TEXT_CONTROL::SetAttributes(UINT8 foreground, UINT8 background) {
    Foreground = foreground != 0 ? foreground : Foreground;
    Background = background != 0 ? background : Background;
}

bool TEXT_CONTROL::Contains(const POINTER_EVENT& pointer) const {
    return pointer.Row >= Row && pointer.Row < Row + Height && pointer.Column >= Column &&
           pointer.Column < Column + Width;
}
