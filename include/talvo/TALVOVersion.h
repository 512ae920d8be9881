// The talvo release these headers belong to, for checks at compile time. Both libraries
// report the same release at run time: TALVOTraderApi::GetVersion and TALVOMdApi::GetVersion
// give "v" TALVO_VERSION_STRING, with PATCH and TWEAK as their major and minor numbers.
// The build reads the project version from this file.
#pragma once

#define TALVO_VERSION_MAJOR 1
#define TALVO_VERSION_MINOR 0
#define TALVO_VERSION_PATCH 15
#define TALVO_VERSION_TWEAK 4
#define TALVO_VERSION_STRING "1.0.15.4"
