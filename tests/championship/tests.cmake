vexa_test(championship
  tests/championship/championship_m_test.cpp
  tests/championship/championship_menu_flow_test.cpp
  tests/championship/championship_page_flow_test.cpp
  tests/championship/championship_state_test.cpp
  tests/championship/menu_transition_test.cpp
  tests/championship/v2_championship_test.cpp
)
