# Writes the page with the addresses of what the first screen cannot start without (the
# WebAssembly, its script, the fonts), each with its hash, so that the browser asks for them
# as soon as it reads the page rather than after the page's script has read assets.json.
# Run in script mode: cmake -DASSETS=assets.json -DIN=index.html -DOUT=site/index.html -P stamp_page.cmake
file(READ ${ASSETS} json)
set(links "")
foreach(entry "selvarin.wasm|fetch" "selvarin.js|script" "fonts/NotoSans-Bold.ttf|fetch" "fonts/NotoSans-Regular.ttf|fetch")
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
file(READ ${IN} page)
string(REPLACE "<!-- @SELVARIN_PRELOAD@ -->\n" "${links}" page "${page}")
file(WRITE ${OUT} "${page}")
