// The theme library grows with the design system.
