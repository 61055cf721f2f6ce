# The AppStream file names the version by hand: fails when it differs from
# the project's (the manual page takes it from the build). Run with
# -DVERSION= -DSOURCE=.
file(READ ${SOURCE}/resources/org.example.dotwright.metainfo.xml metainfo)
string(FIND "${metainfo}" "<release version=\"${VERSION}\"" inMetainfo)
if(inMetainfo EQUAL -1)
  message(FATAL_ERROR "the metainfo file has no <release version=\"${VERSION}\">")
endif()
