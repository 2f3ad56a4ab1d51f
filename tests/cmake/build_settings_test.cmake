# Text settings with the characters a command line or a C++ literal would trip on reach the code
# exactly as given: the headers are written, compiled into a small program and its output
# compared with the settings.
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -DCXX=... -P build_settings_test.cmake
cmake_minimum_required(VERSION 3.25)
include(${SOURCE_DIR}/cmake/build_settings.cmake)
set(SELVARIN_CONTACT [=[Tim "SELVARIN" <halo@selvarin.example>; C:\tim\n ??= ${HOME} @x@ 100%]=])
set(SELVARIN_STORE_HOST "https://toko.example/\"a\";b\nc\td")
set(SELVARIN_AD_IOS_APP_ID [=[sim-app~"ios";\]=])
foreach(name IN ITEMS IOS_BANNER_ID IOS_INTERSTITIAL_ID IOS_REWARDED_ID ANDROID_APP_ID ANDROID_BANNER_ID
                      ANDROID_INTERSTITIAL_ID ANDROID_REWARDED_ID)
  set(SELVARIN_AD_${name} "${name}")
endforeach()
set(dir ${WORK_DIR}/build_settings_test)
file(REMOVE_RECURSE ${dir})
selvarin_write_build_settings(${dir}/build_settings.h)
selvarin_write_ad_config(${SOURCE_DIR}/src/ads/ad_config.h.in ${dir}/ads/ad_config.h)
file(WRITE ${dir}/main.cpp [=[
#include <cstdio>
#include "build_settings.h"
#include "ads/ad_config.h"
int main(int, char** argv) {
  const char* texts[] = {SELVARIN_CONTACT, SELVARIN_STORE_HOST, sel::adconfig::kIosAppId};
  for (int k = 0; k < 3; ++k) {
    std::FILE* f = std::fopen(argv[k + 1], "wb");
    std::fputs(texts[k], f);
    std::fclose(f);
  }
}
]=])
execute_process(COMMAND ${CXX} -std=c++20 -Wall -Wextra -Werror -I${dir} ${dir}/main.cpp -o ${dir}/settings
                RESULT_VARIABLE status ERROR_VARIABLE error)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the settings headers do not compile: ${error}")
endif()
execute_process(COMMAND ${dir}/settings ${dir}/contact ${dir}/store ${dir}/ad RESULT_VARIABLE status)
foreach(pair "contact|SELVARIN_CONTACT" "store|SELVARIN_STORE_HOST" "ad|SELVARIN_AD_IOS_APP_ID")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 file)
  list(GET pair 1 setting)
  file(READ ${dir}/${file} got)
  if(NOT got STREQUAL "${${setting}}")
    message(SEND_ERROR "${setting}: the code has '${got}' for '${${setting}}'")
  endif()
endforeach()
