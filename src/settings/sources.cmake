list(APPEND VEXA_GAME_SOURCES
  src/settings/langues_system.cpp
  src/settings/set_lnague_text.cpp
  src/settings/settings_components.cpp
)
