// JavaScript
