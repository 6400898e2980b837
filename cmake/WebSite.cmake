# Run as a script: writes the page as an app, a folder for any static web
# server (build/web/site/):
#   cmake -DPAGE=bezier.html -DICONS=folder -DTEMPLATES=platform/web/site
#         -DNAME=title -DVERSION=version -DOUTPUT=folder -P this
# index.html is the one-file page with the app's links in its head: the
# manifest, the icon iOS shows on a home screen and the version. The manifest
# names the app NAME; the worker's cache is named after VERSION and a hash of
# every other file of the folder, so that any change of them reaches an
# installed app. ICONS holds the PNG files drawn from the program's icon.
foreach(setting PAGE ICONS TEMPLATES NAME VERSION OUTPUT)
  if(NOT DEFINED ${setting})
    message(FATAL_ERROR "WebSite.cmake: ${setting} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE ${OUTPUT})
file(MAKE_DIRECTORY ${OUTPUT})
set(icons icon-192.png icon-512.png icon-maskable-512.png apple-touch-icon.png)
foreach(icon ${icons})
  file(COPY_FILE ${ICONS}/${icon} ${OUTPUT}/${icon})
endforeach()

# Before the first </head>: the page's own head ends there, ahead of the
# program that the build put after it.
file(READ ${PAGE} page)
string(FIND "${page}" "</head>" head_end)
if(head_end LESS 0)
  message(FATAL_ERROR "WebSite.cmake: ${PAGE} has no </head>")
endif()
string(SUBSTRING "${page}" 0 ${head_end} head)
string(SUBSTRING "${page}" ${head_end} -1 rest)
file(WRITE ${OUTPUT}/index.html "${head}"
  "<!-- The page as an app: its manifest, its icon on an iOS home screen, its version. -->\n"
  "<link rel=\"manifest\" href=\"manifest.webmanifest\">\n"
  "<link rel=\"apple-touch-icon\" sizes=\"180x180\" href=\"apple-touch-icon.png\">\n"
  "<meta name=\"bezier-version\" content=\"${VERSION}\">\n"
  "${rest}")

set(BEZIER_APP_NAME "${NAME}")
configure_file(${TEMPLATES}/manifest.webmanifest ${OUTPUT}/manifest.webmanifest @ONLY)

set(files index.html manifest.webmanifest ${icons})
list(SORT files)
set(contents "")
set(quoted "")
foreach(file ${files})
  file(SHA256 ${OUTPUT}/${file} hash)
  string(APPEND contents "${file} ${hash}\n")
  list(APPEND quoted "\"${file}\"")
endforeach()
string(SHA256 folder_hash "${contents}")
string(SUBSTRING ${folder_hash} 0 16 folder_hash)
set(BEZIER_CACHE_VERSION "${VERSION} ${folder_hash}")
list(JOIN quoted ", " BEZIER_CACHE_FILES)
configure_file(${TEMPLATES}/service-worker.js ${OUTPUT}/service-worker.js @ONLY)
