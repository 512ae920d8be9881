// talvo.error_text: the text the libraries give a result code, read from their one error
// catalogue (compiled into the module, so the table exists once in the sources). The
// Chinese texts are GBK bytes, returned as str. GIL held.
#include <Python.h>

#include <cstring>

#include "common/ErrorCatalogue.h"

namespace talvo_py {

namespace {

// lang: "en" or "zh", or the Language numbers (0 Chinese, anything else English), as
// set_language takes them. -1 with a Python error set for anything else.
int IsChinese(PyObject* lang) {
    if (PyUnicode_Check(lang)) {
        const char* text = PyUnicode_AsUTF8(lang);
        if (text == nullptr) return -1;
        if (std::strcmp(text, "en") == 0) return 0;
        if (std::strcmp(text, "zh") == 0) return 1;
    } else if (PyIndex_Check(lang)) {
        const long value = PyLong_AsLong(lang);
        if (value == -1 && PyErr_Occurred()) return -1;
        return value == 0 ? 1 : 0;
    }
    PyErr_Format(PyExc_ValueError, "lang is \"en\", \"zh\" or a talvo.Language, not %R", lang);
    return -1;
}

PyObject* ErrorText(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* const kNames[] = {"code", "lang", nullptr};
    int code = 0;
    PyObject* lang = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "i|O:error_text", const_cast<char**>(kNames),
                                     &code, &lang)) {
        return nullptr;
    }
    const int chinese = lang == nullptr ? 0 : IsChinese(lang);
    if (chinese < 0) return nullptr;
    const TALVOAPI::CodeMsgPair* entry = TALVOAPI::FindCatalogueEntry(code);
    if (entry == nullptr) Py_RETURN_NONE;
    if (chinese == 0) return PyUnicode_FromString(entry->englishText);
    return PyUnicode_Decode(entry->chineseText,
                            static_cast<Py_ssize_t>(std::strlen(entry->chineseText)), "gbk",
                            "replace");
}

PyMethodDef g_errorText = {
    "error_text", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(ErrorText)),
    METH_VARARGS | METH_KEYWORDS,
    "error_text(code, lang=\"en\")\n\nThe libraries' text for a result or error code (such as "
    "-31, \"Not login\"), in English (\"en\") or Chinese (\"zh\"); None for a code the "
    "libraries do not define. Some texts are printf formats, as the libraries fill them in "
    "(\"%s contains invalid charactor\")."};

}  // namespace

bool AddErrorText(PyObject* module) {
    PyObject* function = PyCFunction_NewEx(&g_errorText, nullptr, nullptr);
    if (function == nullptr) return false;
    if (PyModule_AddObject(module, "error_text", function) != 0) {
        Py_DECREF(function);
        return false;
    }
    return true;
}

}  // namespace talvo_py
