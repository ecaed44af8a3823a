#include "platform/ref_ptr.h"

#include <cstddef>
#include <new>
#include <utility>

namespace {

// The count during destruction: references that a destructor takes and drops cannot bring it back to zero.
constexpr size_t kDying = size_t{1} << 62;

// Each node of a page that another node watches takes a link, and a page of many rows takes and gives back hundreds
// of them whenever it opens and closes. For a block this small the firmware's pool costs far more than the bytes, so
// links that are given back are kept for the next ones, about as many as such a page gives back.
constexpr size_t kKeptLinks = 1024;

union SpareLink {
    SpareLink* next;
    alignas(size_t) unsigned char bytes[2 * sizeof(size_t)];
};

SpareLink* gSpareLinks = nullptr;
size_t gSpareLinkCount = 0;

void* TakeLinkBlock() {
    if (!gSpareLinks) {
        return ::operator new(sizeof(SpareLink));
    }
    --gSpareLinkCount;
    return std::exchange(gSpareLinks, gSpareLinks->next);
}

void GiveBackLinkBlock(void* block) {
    if (gSpareLinkCount == kKeptLinks) {
        return ::operator delete(block);
    }
    ++gSpareLinkCount;
    gSpareLinks = new (block) SpareLink{.next = gSpareLinks};
}

}  // namespace

void RefCounted::Release() const {
    if (--references_ != 0) {
        return;
    }
    references_ = kDying;
    if (link_) {
        link_->alive = false;
    }
    delete this;
}

RefCounted::~RefCounted() {
    if (link_) {
        link_->alive = false;
        link_->Release();
    }
}

RefCounted::Link* RefCounted::AcquireLink() const {
    if (!link_) {
        static_assert(sizeof(Link) <= sizeof(SpareLink) && alignof(Link) <= alignof(SpareLink));
        link_ = new (TakeLinkBlock()) Link{.alive = references_ < kDying};
    }
    ++link_->holders;
    return link_;
}

void RefCounted::Link::Release() {
    if (--holders == 0) {
        this->~Link();
        GiveBackLinkBlock(this);
    }
}
