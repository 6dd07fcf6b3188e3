#pragma once

#include <boost/smart_ptr/intrusive_ptr.hpp>
#include <boost/smart_ptr/intrusive_ref_counter.hpp>

#include <memory>

namespace com {

/// A value that takes the room of one pointer, costs nothing while it is T{}, and is shared by copies until one of
/// them is edited. It keeps what few events have out of the many events that don't.
/// Any thread may read it, but only one may copy it.
template <class T>
class CopyOnWrite {
public:
    /// False until the first edit.
    explicit operator bool() const { return shared_ != nullptr; }

    const T& operator*() const { return shared_ ? shared_->value : untouched; }
    const T* operator->() const { return &**this; }

    T& edit() {
        if (!shared_ || shared_->use_count() > 1) {
            shared_.reset((shared_ ? std::make_unique<Shared>(*shared_) : std::make_unique<Shared>()).release());
        }
        return shared_->value;
    }

private:
    struct Shared : boost::intrusive_ref_counter<Shared, boost::thread_unsafe_counter> {
        T value;
    };

    static const T untouched;
    boost::intrusive_ptr<Shared> shared_;
};

template <class T>
const T CopyOnWrite<T>::untouched{};

} // namespace com
