// Callback docstrings and the signature check of Spi subclasses (see SpiCallbacks.h).
#include "python/src/SpiCallbacks.h"

#include <cctype>
#include <vector>

namespace talvo_py {

namespace py = pybind11;

namespace {

// The cast to unsigned char keeps std::isspace defined for bytes above 127. An all-space string
// yields "".
std::string Trim(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

// The entries of "(a, b)" without the parentheses; none for "()".
std::vector<std::string> Entries(const char* list) {
    std::string inner = Trim(list);
    // Parentheses are stripped only as a pair at both ends.
    if (inner.size() >= 2 && inner.front() == '(' && inner.back() == ')') {
        inner = inner.substr(1, inner.size() - 2);
    }
    std::vector<std::string> out;
    if (Trim(inner).empty()) return out;
    size_t start = 0;
    // Splits at each comma and trims each piece; for example, "(int a, short b)" gives "int a" and
    // "short b".
    for (size_t comma; (comma = inner.find(',', start)) != std::string::npos; start = comma + 1) {
        out.push_back(Trim(inner.substr(start, comma - start)));
    }
    out.push_back(Trim(inner.substr(start)));
    return out;
}

// "TALVOOrderRtnField* rtn" -> "rtn: TALVOOrderRtnField | None"; "int nReason" -> "nReason: int".
std::string PythonParameter(const std::string& parameter) {
    // The name starts after the last space or star, so "int *p" gives name p and type "int *". The
    // trailing star marks a pointer, giving "p: int | None".
    const size_t split = parameter.find_last_of(" *");
    const std::string name = Trim(parameter.substr(split + 1));
    std::string type = Trim(parameter.substr(0, split + 1));
    const bool pointer = !type.empty() && type.back() == '*';
    if (pointer) type = Trim(type.substr(0, type.size() - 1));
    return name + ": " + type + (pointer ? " | None" : "");
}

}  // namespace

// Counts the argument names, not the parameter list.
size_t ParameterCount(const CallbackInfo& callback) { return Entries(callback.arguments).size(); }

std::string CallbackDoc(const CallbackInfo& callback) {
    const std::vector<std::string> names = Entries(callback.arguments);
    const std::vector<std::string> parameters = Entries(callback.parameters);
    // The block ending with "--" is what Python reads as a built-in's text signature; "/" makes
    // the arguments positional-only.
    std::string text = std::string(callback.name) + "($self";
    for (const std::string& name : names) text += ", " + name;
    text += ", /)\n--\n\n" + std::string(callback.name) + "(self";
    for (const std::string& parameter : parameters) text += ", " + PythonParameter(parameter);
    text +=
        ") -> None\n\nOverride to receive it on the library's callback thread; record "
        "arguments are copies (None when the library passes none). Does nothing unless "
        "overridden.";
    return text;
}

void CheckCallbacks(py::handle spi, py::handle base, const CallbackInfo* callbacks, size_t count) {
    py::handle cls = py::type::handle_of(spi);
    py::object signature = py::module_::import("inspect").attr("signature");
    for (size_t i = 0; i < count; ++i) {
        const CallbackInfo& callback = callbacks[i];
        py::object own = py::getattr(cls, callback.name, py::none());
        // Skips callbacks the class lacks and those it inherits unchanged from base, so only
        // overrides are checked.
        if (own.is_none() || own.is(base.attr(callback.name))) continue;
        py::object bound = py::getattr(spi, callback.name);
        py::object sig;
        try {
            sig = signature(bound);
        } catch (py::error_already_set& e) {
            // A callable inspect cannot read (some built-ins): it is trusted as it is.
            if (e.matches(PyExc_ValueError) || e.matches(PyExc_TypeError)) continue;
            throw;
        }
        // The method is bound to spi, so bind succeeds exactly when the override accepts n
        // positional arguments, counting *args and defaults.
        const size_t n = ParameterCount(callback);
        py::list arguments;
        for (size_t k = 0; k < n; ++k) arguments.append(py::none());
        try {
            sig.attr("bind")(*py::tuple(arguments));
        } catch (py::error_already_set& e) {
            if (!e.matches(PyExc_TypeError)) throw;
            // Replaces bind's TypeError with one naming the class, the callback and the expected
            // arguments, alongside the override's actual signature.
            throw py::type_error(std::string(py::str(cls.attr("__qualname__"))) + "." +
                                 callback.name + " must take " + std::to_string(n) + " parameter" +
                                 (n == 1 ? "" : "s") + " besides self " + callback.arguments +
                                 ", not " + std::string(py::str(sig)));
        }
    }
}

}  // namespace talvo_py
