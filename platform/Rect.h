#pragma once

// A rectangle in pixels; right and bottom are not included.
struct Rect {
    int left;
    int top;
    int right;
    int bottom;
};

inline void SetRect(Rect* rect, int left, int top, int right, int bottom) {
    rect->left = left;
    rect->top = top;
    rect->right = right;
    rect->bottom = bottom;
}
