#pragma once

// A pick-up lying on the map; held by value in the game's item list.
class cItem {
public:
    cItem(int type, int x, int y);
    cItem(const cItem&) = default;
    cItem& operator=(const cItem&) = default;
    virtual ~cItem() = default;

    void GetType(int* type) const;
    void SetPosition(int x, int y);
    void GetPosition(int* x, int* y) const;
    // Whether the top-left corner lies strictly inside the 640 x 480 view.
    bool IsOnScreen(int scrollX, int scrollY) const;
    // The tile of the picture's centre.
    void GetTile(int* column, int* row) const;

    int bobCounter;  // advanced by the item drawing only
    int type;        // an ItemType
    int x;           // world pixels, top-left corner of the 32 x 32 picture
    int y;
};
