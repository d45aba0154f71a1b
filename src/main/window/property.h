#pragma once

#include <utility>

namespace pelvo {

// The C++ write of a MEMBER property: stores and notifies only on a real
// change, as moc does for writes from QML.
template <class Owner, class T, class U>
bool assign_property(Owner* owner, T& member, U&& value, void (Owner::*changed)())
{
    if (member == value)
        return false;
    member = std::forward<U>(value);
    emit(owner->*changed)();
    return true;
}

}  // namespace pelvo
