"""The titles of the program's three windows, by which tests find them."""

INTRO = "Flumtrax v0.3"
QUESTIONNAIRE = "Lousy but vital informations"
RESULT = "Quib Points computed..."
