#pragma once

#include <cstdint>

// Base of every platform object: reference counted. Whoever makes or is
// handed an object holds one reference and gives it back with Release, which
// destroys the object when the last reference goes.
class cUnknown {
public:
    cUnknown() = default;
    cUnknown(const cUnknown&) = delete;
    cUnknown& operator=(const cUnknown&) = delete;

    uint32_t AddRef() { return ++references; }
    uint32_t Release() {
        uint32_t left = --references;
        if (left == 0) {
            delete this;
        }
        return left;
    }

protected:
    virtual ~cUnknown() = default;

private:
    uint32_t references = 1;
};

// Gives back the reference a field holds, if any, and empties the field.
template <class Object>
void ReleaseAndClear(Object** field) {
    if (*field != nullptr) {
        (*field)->Release();
        *field = nullptr;
    }
}
