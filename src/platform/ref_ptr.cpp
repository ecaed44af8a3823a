#include "platform/ref_ptr.h"

namespace {

// The count during destruction: references that a destructor takes and drops cannot bring it back to zero.
constexpr size_t kDying = size_t{1} << 62;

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
        link_ = new Link{.alive = references_ < kDying};
    }
    ++link_->holders;
    return link_;
}

void RefCounted::Link::Release() {
    if (--holders == 0) {
        delete this;
    }
}
