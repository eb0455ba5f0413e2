list(APPEND VEXA_GAME_SOURCES
  src/championship/championship_components.cpp
  src/championship/championship_m.cpp
)
