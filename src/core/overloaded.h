#pragma once

namespace vesparo {

template <class... Ts> struct Overloaded : Ts... {
    using Ts::operator()...;
};

} // namespace vesparo
