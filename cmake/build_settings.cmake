# The build's text settings (the store host, the contact, the ad ids) reach the code as C++
# string literals in generated headers, never on the compiler's command line: a quote, a
# backslash or a ";" in a setting is kept as it is instead of breaking the build.

# `value` as a C++ string literal, in `out`.
function(selvarin_c_string out value)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  string(REPLACE "?" "\\?" value "${value}")
  string(REPLACE "\n" "\\n" value "${value}")
  string(REPLACE "\r" "\\r" value "${value}")
  string(REPLACE "\t" "\\t" value "${value}")
  set(${out} "\"${value}\"" PARENT_SCOPE)
endfunction()

# The header with SELVARIN_STORE_HOST and SELVARIN_CONTACT, rewritten only when they change.
function(selvarin_write_build_settings header)
  selvarin_c_string(store_host "${SELVARIN_STORE_HOST}")
  selvarin_c_string(contact "${SELVARIN_CONTACT}")
  file(CONFIGURE OUTPUT ${header} @ONLY CONTENT [=[
#pragma once
// Made by the build from its settings: do not edit.
#define SELVARIN_STORE_HOST @store_host@
#define SELVARIN_CONTACT @contact@
]=])
endfunction()

# The ad settings header from its template, each setting as a literal (@NAME_LITERAL@).
function(selvarin_write_ad_config template header)
  foreach(name IN ITEMS IOS_APP_ID IOS_BANNER_ID IOS_INTERSTITIAL_ID IOS_REWARDED_ID
                        ANDROID_APP_ID ANDROID_BANNER_ID ANDROID_INTERSTITIAL_ID ANDROID_REWARDED_ID)
    selvarin_c_string(SELVARIN_AD_${name}_LITERAL "${SELVARIN_AD_${name}}")
  endforeach()
  configure_file(${template} ${header} @ONLY)
endfunction()
