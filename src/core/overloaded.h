#pragma once

namespace vesparo {

template <class... Ts> struct Overloaded : Ts... {
    using Ts::operator()...;
};
// C++20 deduces this for an aggregate by itself; clang before 17 (which the tools use) does not.
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

} // namespace vesparo
