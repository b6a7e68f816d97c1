/*
 * Lends out the most recently returned idle store, or opens a new one when none is idle, so the
 * pool sets no upper limit.
 */
#include "service/StorePool.h"

namespace hw::service {

StorePool::Lease StorePool::Borrow() {
    {
        std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            std::unique_ptr<Store> s = std::move(idle_.back());
            idle_.pop_back();
            return Lease(*this, std::move(s));
        }
    }
    // Opened after the lock is released, so a slow connect does not hold up other threads.
    return Lease(*this, open_());
}

void StorePool::Return(std::unique_ptr<Store> store) {
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(store));
}

}  // namespace hw::service
