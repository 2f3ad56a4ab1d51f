# Puts the frames of one sprite into one file for the web, one SVG after the other (the page
# splits the file where each "<svg" starts): a single request for an animation. Run in script
# mode: cmake -DOUT=file.svgs -DFRAMES="a_0.svg;a_1.svg;..." -P concat_frames.cmake
file(WRITE ${OUT} "")
foreach(frame IN LISTS FRAMES)
  file(READ ${frame} svg)
  file(APPEND ${OUT} "${svg}")
endforeach()
