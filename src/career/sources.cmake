list(APPEND VEXA_GAME_SOURCES
  src/career/career_components.cpp
  src/career/database.cpp
)
