# Fails before it answers.
import sys
sys.exit(1)
