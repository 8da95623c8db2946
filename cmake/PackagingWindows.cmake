# What the Windows program folder holds besides the programs, the language files, the templates and
# the read-me (installed from the main list): the Qt and compiler DLLs with the plugins Qt loads,
# Qt's own Russian texts, the licences; and the installer (`cpack -G NSIS`) and the portable
# archive (`cpack -G ZIP`) CPack makes of it.
