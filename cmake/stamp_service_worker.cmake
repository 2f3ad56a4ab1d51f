# Writes the service worker with the site's overall hash in it, so that every deploy that
# changes any file changes the worker too (the browser compares it byte for byte), and its
# cache is named after that deploy. Run in script mode:
#   cmake -DASSETS=assets.json -DIN=sw.js -DOUT=site/sw.js -P stamp_service_worker.cmake
file(READ ${ASSETS} json)
string(JSON hash GET "${json}" hash)
file(READ ${IN} worker)
string(REPLACE "@SELVARIN_SITE_HASH@" "${hash}" worker "${worker}")
file(WRITE ${OUT} "${worker}")
