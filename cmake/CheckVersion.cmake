# The manual page and the AppStream file name the version by hand: fails
# when either differs from the project's. Run with -DVERSION= -DSOURCE=.
file(READ ${SOURCE}/docs/dotwright-cli.1 manual)
file(READ ${SOURCE}/resources/org.example.dotwright.metainfo.xml metainfo)
string(FIND "${manual}" "\"Dotwright ${VERSION}\"" inManual)
string(FIND "${metainfo}" "<release version=\"${VERSION}\"" inMetainfo)
if(inManual EQUAL -1)
  message(FATAL_ERROR "docs/dotwright-cli.1 does not name version ${VERSION} in its .TH line")
endif()
if(inMetainfo EQUAL -1)
  message(FATAL_ERROR "the metainfo file has no <release version=\"${VERSION}\">")
endif()
