// What the Spi classes of both libraries say about their callbacks: a docstring per callback
// that help() and inspect.signature read (its parameters with their Python types), and the
// check, when an Spi is handed to Init, that each overridden callback takes the parameters
// the library passes, so a wrong signature shows at once rather than at the first callback.
// GIL held.
#pragma once

#include <pybind11/pybind11.h>

#include <cstddef>
#include <string>

namespace talvo_py {

// One callback of a generated list: its name and its C++ parameter list and names, as the
// X-macro spells them ("(TALVOOrderRtnField* rtn)", "(rtn)").
struct CallbackInfo {
    const char* name;
    const char* parameters;
    const char* arguments;
};

#define TALVO_PY_CALLBACK_INFO(name, parameters, arguments) {#name, #parameters, #arguments},

// "OnRtnOrder($self, rtn, /)\n--\n\nOnRtnOrder(self, rtn: TALVOOrderRtnField | None) -> None
// ...": the first block is Python's text signature of a built-in function.
std::string CallbackDoc(const CallbackInfo& callback);

// How many parameters the library passes to the callback.
size_t ParameterCount(const CallbackInfo& callback);

// TypeError naming the class, the callback and what it must take, when a callback `spi`'s
// class overrides (a method other than base's) cannot be called with the library's arguments.
void CheckCallbacks(pybind11::handle spi, pybind11::handle base, const CallbackInfo* callbacks,
                    size_t count);

}  // namespace talvo_py
