// Simulated platform (being written).
