# Writes the page with what the first screen cannot start without: the addresses of the
# WebAssembly, its script and the fonts, each with its hash, so that the browser asks for them as
# soon as it reads the page; and, inside the page, the part of assets.json the page reads (the
# fonts, sounds, sprites and content files, and the start of each file's hash, which it asks for
# a file by), so that nothing waits for assets.json, which only the service worker fetches.
# Run in script mode: cmake -DASSETS=assets.json -DIN=index.html -DOUT=site/index.html -P stamp_page.cmake
file(READ ${ASSETS} json)
set(links "")
# The page fetches the script itself (to check its hash before it runs), so it is preloaded as a
# fetch too.
foreach(entry "selvarin.wasm|fetch" "selvarin.js|fetch" "fonts/NotoSans-Bold.ttf|fetch" "fonts/NotoSans-Regular.ttf|fetch")
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 path)
  list(GET entry 1 as)
  string(JSON sum GET "${json}" sha256 "${path}")
  string(SUBSTRING "${sum}" 0 16 sum)
  set(cors "")
  if(as STREQUAL "fetch")
    set(cors " crossorigin=\"anonymous\"")
  endif()
  string(APPEND links "<link rel=\"preload\" href=\"${path}?v=${sum}\" as=\"${as}\"${cors}>\n")
endforeach()

set(boot "{")
foreach(part fonts sounds sprites content)
  string(JSON value GET "${json}" ${part})
  string(REGEX REPLACE "\n *" "" value "${value}")
  string(REPLACE "\" : " "\":" value "${value}")
  string(APPEND boot "\"${part}\":${value},")
endforeach()
string(JSON count LENGTH "${json}" sha256)
math(EXPR last "${count} - 1")
set(versions "")
foreach(k RANGE ${last})
  string(JSON path MEMBER "${json}" sha256 ${k})
  string(JSON sum GET "${json}" sha256 "${path}")
  string(SUBSTRING "${sum}" 0 16 sum)
  list(APPEND versions "\"${path}\":\"${sum}\"")
endforeach()
list(JOIN versions "," versions)
string(APPEND boot "\"versions\":{${versions}}}")

file(READ ${IN} page)
string(REPLACE "<!-- @SELVARIN_PRELOAD@ -->\n" "${links}" page "${page}")
string(REPLACE "<!-- @SELVARIN_ASSETS@ -->" "<script id=\"assets\" type=\"application/json\">${boot}</script>" page "${page}")
file(WRITE ${OUT} "${page}")
