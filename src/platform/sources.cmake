# The engine layer, one list per subsystem.
vexa_include_subsystems(sources.cmake core assets prefs input audio physics route track render ui app)
