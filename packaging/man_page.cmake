# Writes PAGE (NAME.1.gz) from the --help and --version of TOOL and the sections in INCLUDE (a
# help2man include file: EXAMPLES, SEE ALSO); run at build time as
#   cmake -DHELP2MAN=... -DTOOL=... -DNAME=... -DSUMMARY=... -DPAGE=... -DINCLUDE=... \
#         -P man_page.cmake
# The tools name themselves after argv[0], so help2man runs TOOL through a link called NAME and
# the page speaks of the installed command.
get_filename_component(dir ${PAGE} DIRECTORY)
file(MAKE_DIRECTORY ${dir}/links)
set(link ${dir}/links/${NAME})
file(REMOVE ${link})
file(CREATE_LINK ${TOOL} ${link} SYMBOLIC)

string(REGEX REPLACE "[.]gz$" "" plain_page ${PAGE})
execute_process(COMMAND ${HELP2MAN} --no-info --name=${SUMMARY} --include=${INCLUDE}
                        --output=${plain_page} ${link}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "help2man could not write the man page of ${NAME}")
endif()
# Debian's way: gzip at maximum compression, without a name or time stamp in the header.
execute_process(COMMAND gzip -9nf ${plain_page} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip could not compress ${plain_page}")
endif()
