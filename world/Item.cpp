/*
 * Stores a pick-up's type and place and answers view and tile queries.
 */
#include "world/Item.h"

cItem::cItem(int type, int x, int y) : type(type) {
    SetPosition(x, y);
    bobCounter = 0;
}

void cItem::GetType(int* type) const {
    *type = this->type;
}

void cItem::SetPosition(int x, int y) {
    this->x = x;
    this->y = y;
}

void cItem::GetPosition(int* x, int* y) const {
    *x = this->x;
    *y = this->y;
}

bool cItem::IsOnScreen(int scrollX, int scrollY) const {
    return scrollX < x && x < scrollX + 640 && scrollY < y && y < scrollY + 480;
}

// At x = 50 the centre is 66, giving column 2, though the corner lies in column 1.
void cItem::GetTile(int* column, int* row) const {
    *column = (x + 16) / 32;
    *row = (y + 16) / 32;
}
