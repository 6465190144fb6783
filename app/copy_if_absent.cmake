# cmake -DSRC=<file> -DDST=<file> -P copy_if_absent.cmake: copies SRC to DST when DST does not
# exist yet, so a file the user has changed there is never replaced.
if(NOT EXISTS "${DST}")
  file(COPY_FILE "${SRC}" "${DST}")
endif()
